// A load in which one allocation fails, for each allocation that the load
// makes in turn: the failure comes out of the load as std::bad_alloc, never
// as an input too large, a parse error or a document, and everything taken
// before it is given back (the sanitizer build's leak check sees that). The
// allocator of this test program alone fails on request; the reader's pages,
// lists and stacks all come from it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "support/test_file.h"
#include "xml/loader.h"

namespace {

// How many more allocations succeed before one fails; negative while none
// is to fail.
std::atomic<long> allocationsBeforeFailure{-1};
std::atomic<long> allocationsMade{0};

}  // namespace

void* operator new(size_t size) {
  if (allocationsBeforeFailure.load() == 0) {
    allocationsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (allocationsBeforeFailure.load() > 0) --allocationsBeforeFailure;
  ++allocationsMade;
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

// Out of line, as the library's own: inlined, the compiler would see free
// given what operator new returned and take it for a mismatch.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace varnolt::xml {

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
  allocationsBeforeFailure = allocation;
  std::string outcome;
  try {
    const XmlLoadResult load = loadXmlDocument(path);
    allocationsBeforeFailure = -1;
    outcome = load.tooLarge ? "too large" : "code " + std::to_string(static_cast<int32_t>(load.parse.code));
  } catch (const std::bad_alloc&) {
    allocationsBeforeFailure = -1;
    outcome = "out of memory";
  }
  return outcome;
}

TEST(OutOfMemoryInALoad, EachFailedAllocationIsReportedAsSuch) {
  const TestFile file(Document());
  // The first load of the program also counts the CPUs it may use, once.
  ASSERT_TRUE(loadXmlDocument(file.path()).succeeded());
  allocationsMade = 0;
  const bool loaded = loadXmlDocument(file.path()).succeeded();
  const long allocations = allocationsMade.load();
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
