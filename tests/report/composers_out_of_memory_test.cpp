// Composers that run out of memory: each allocation of the composing
// threads fails in turn, from the first on, and the report still arrives
// whole, the same bytes as one thread's, the rest written by the thread
// that writes. The allocator of this test program alone fails on request,
// and only on the threads other than the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "analysis/reported_outline.h"
#include "json_report.h"
#include "memory_output.h"
#include "parallel_blocks.h"
#include "text_report.h"
#include "xml/parser.h"

namespace {

// How many more allocations of other threads succeed before one fails;
// negative while none is to fail.
std::atomic<long> allocationsBeforeFailure{-1};
std::atomic<long> failuresMade{0};
std::thread::id testThread;

}  // namespace

void* operator new(size_t size) {
  if (std::this_thread::get_id() != testThread && allocationsBeforeFailure.load() >= 0 &&
      allocationsBeforeFailure-- == 0) {
    allocationsBeforeFailure = -1;
    ++failuresMade;
    throw std::bad_alloc();
  }
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}
void* operator new[](size_t size) { return operator new(size); }

// Out of line, as the library's own: inlined, the compiler would see free
// given what operator new returned and take it for a mismatch.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, size_t) noexcept { std::free(memory); }

namespace varnolt::report {

namespace {

using analysis::ComputeTaskFigures;
using analysis::OutlineFigures;
using analysis::TaskDefaults;
using xml::XmlElement;

// `count` tasks below one top, three levels deep, each with a note.
std::string OutlineOf(int count) {
  std::string xml = "<task><name>top</name>";
  for (int i = 0; i < count; ++i) {
    xml += "<task effort='" + std::to_string(i % 7) + ".3'><name>task " + std::to_string(i) +
           "</name><note>a note</note>";
    if (i % 3 == 2) xml += "</task></task></task>";
  }
  for (int open = count % 3; open > 0; --open) xml += "</task>";
  return xml + "</task>";
}

// Two tops' report, each top composed by two threads of their own while
// allocations fail from the `failing`th of theirs on, or none fail.
template <typename Report>
std::string ReportOf(const OutlineFigures& figures, ReportContext context, size_t threads,
                     std::optional<long> failing) {
  analysis::ReportedTops reported;
  reported.entries.push_back(*figures.begin());
  reported.entries.push_back(*figures.begin());
  MemoryOutput output;
  Report report(output.writer(), context);
  report.begin(reported);
  std::optional<uint32_t> levelWritten;
  for (int top = 0; top < 2; ++top) {
    allocationsBeforeFailure = failing.value_or(-1);
    WriteBlocksInParallel(figures, context, output.writer(), threads, report, levelWritten, {1, 1});
    allocationsBeforeFailure = -1;
  }
  report.finish(reported, {});
  return output.text();
}

template <typename Report>
void ExpectTheBytesOfOneThread(const char* format) {
  testThread = std::this_thread::get_id();
  xml::XmlParseResult result;
  // Parts of some 1,900 tasks, several blocks each: a composer fails for
  // memory after handing blocks over as well as before.
  const std::string xml = OutlineOf(60000);
  const XmlElement top = xml::parseXmlText(xml.c_str(), xml::Utf8Lengths, &result);
  ASSERT_EQ(result.code, xml::XmlError::NoError);
  const OutlineFigures figures = ComputeTaskFigures(top, analysis::kTopLevelDefaults, analysis::TaskFilter{}, 2);
  ASSERT_GT(figures.partCount(), size_t{8});
  const ReportContext context;
  const std::string expected = ReportOf<Report>(figures, context, 1, std::nullopt);
  ASSERT_GT(expected.size(), size_t{500} << 10);
  for (const long failing : {0L, 1L, 2L, 5L, 10L, 20L, 40L, 100L, 400L, 2000L}) {
    failuresMade = 0;
    EXPECT_TRUE(ReportOf<Report>(figures, context, 3, failing) == expected) << format << ", " << failing;
    EXPECT_EQ(failuresMade, 2) << format << ", " << failing;
  }
}

TEST(ComposersOutOfMemory, LeaveTheRestToTheWritingThread) {
  ExpectTheBytesOfOneThread<TextReport>("text");
  ExpectTheBytesOfOneThread<JsonReport>("json");
}

}  // namespace

}  // namespace varnolt::report
