// A load in which one allocation fails, for each allocation that the load
// makes in turn: the failure comes out of the load as std::bad_alloc, never
// as an input too large, a parse error or a document, and everything taken
// before it is given back (the sanitizer build's leak check sees that). The
// allocator of this test program alone fails on request; the reader's pages,
// lists and stacks all come from it.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "support/failing_allocator.h"
#include "support/test_file.h"
#include "xml/loader.h"

namespace varnolt::xml {

using support::AllocationsMade;
using support::CountAllocationsFromZero;
using support::FailAllocationAfter;
using support::TestFile;

namespace {

// A document that takes several pages, grows every staging stack and the
// list of line breaks written over, and, after a clear section that ends in
// a lead byte, decodes its values outside the text.
std::string Document() {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><!--\xC3-->\n";
  for (int i = 0; i < 400; ++i) {
    text += "<t v='a&amp;b' w='" + std::to_string(i) + "' x\n><![CDATA[c]]>text &lt; more<u/></t>\n";
  }
  return text + "</r>\n";
}

// What a load of the file gave: "out of memory", or the outcome.
std::string LoadFailingAt(const std::string& path, long allocation) {
  FailAllocationAfter(allocation);
  std::string outcome;
  try {
    const XmlLoadResult load = loadXmlDocument(path);
    FailAllocationAfter(-1);
    outcome = load.tooLarge ? "too large" : "code " + std::to_string(static_cast<int32_t>(load.parse.code));
  } catch (const std::bad_alloc&) {
    FailAllocationAfter(-1);
    outcome = "out of memory";
  }
  return outcome;
}

TEST(OutOfMemoryInALoad, EachFailedAllocationIsReportedAsSuch) {
  const TestFile file(Document());
  // The first load of the program also counts the CPUs it may use, once.
  ASSERT_TRUE(loadXmlDocument(file.path()).succeeded());
  CountAllocationsFromZero();
  const bool loaded = loadXmlDocument(file.path()).succeeded();
  const long allocations = AllocationsMade();
  ASSERT_TRUE(loaded);
  // The arena, its pages and detached values, the five stacks and the list.
  ASSERT_GE(allocations, 10);
  for (long allocation = 0; allocation < allocations; ++allocation) {
    EXPECT_EQ(LoadFailingAt(file.path(), allocation), "out of memory") << "allocation " << allocation;
  }
  // Nothing of the failures stays behind.
  EXPECT_EQ(LoadFailingAt(file.path(), -1), "code 0");
}

}  // namespace

}  // namespace varnolt::xml
