// Reports read and composed in parts by several threads: the bytes of one
// task after another on one thread, in the text, CSV, JSON and JSON lines
// forms under every kind of filter, a failed write that ends the report
// without a hang, and the text that waits for a writer held still.
#include "parallel_blocks.h"
#include "support/xml_error_print.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "analysis/reported_outline.h"
#include "base/fatal_message.h"
#include "memory_output.h"
#include "csv_report.h"
#include "json_report.h"
#include "text_report.h"
#include "xml/parser.h"

namespace varnolt::report {

using analysis::ComputeTaskFigures;
using analysis::OutlineFigures;
using analysis::TaskDefaults;
using xml::parseXmlText;
using xml::Utf8Lengths;
using xml::XmlElement;
using xml::XmlError;
using xml::XmlParseResult;

namespace {

const TaskDefaults kTopLevel = analysis::kTopLevelDefaults;
// More tasks than many blocks hold, and a last block that is not full.
constexpr int kTasks = 30001;

// `count` tasks below one top, three levels deep, a third of them
// completed in March 2026, each with a note of two lines.
std::string OutlineOf(int count) {
  std::string xml = "<task><name>top</name>";
  for (int i = 0; i < count; ++i) {
    const int depth = i % 3;
    xml += "<task effort='" + std::to_string(i % 7) + ".3'";
    if (i % 3 == 1) xml += " completed='2026-03-" + std::to_string(10 + i % 19) + "T08:00:00'";
    xml += "><name>task " + std::to_string(i) + "</name><note>first&#13;second</note>";
    if (depth == 2) xml += "</task></task></task>";
  }
  for (int open = count % 3; open > 0; --open) xml += "</task>";
  return xml + "</task>";
}

// The forms and filters that the parts are composed under: every task; a
// depth, which leaves levels out between the JSON lists; a period whose
// tasks are too many to be kept whole from the first reading, and one whose
// tasks are few enough.
struct Shape {
  const char* name;
  bool flat;
  int firstDay, lastDay;  // of March 2026, 0 for no period
  std::optional<uint32_t> depth;
  bool fewShown;
};

const Shape kShapes[] = {
    {"indented", false, 0, 0, std::nullopt, false},
    {"indented to depth 1", false, 0, 0, 1, false},
    {"flat, March", true, 1, 31, std::nullopt, false},
    {"flat, five days", true, 10, 14, std::nullopt, true},
};

ReportContext ContextOf(const Shape& shape) {
  ReportContext context;
  context.depth = shape.depth;
  if (shape.flat) {
    context.startDate = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(shape.firstDay), wxDateTime::Mar, 2026);
    context.endDate = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(shape.lastDay), wxDateTime::Mar, 2026, 23, 59);
    context.flat = true;
  }
  return context;
}

// The whole report of `tops` tops of the same figures, the tasks handed out
// one by one on this thread and written by the report itself, or through
// WriteBlocksInParallel on `threads` threads, all but the writing one
// composing: a composer for every task, however few the outline holds.
template <typename Report>
std::string ReportOf(const OutlineFigures& figures, const ReportContext& context, int tops, size_t threads) {
  MemoryOutput output;
  Report report(output.writer(), context);
  analysis::ReportedTops reported;
  reported.entries.push_back(*figures.begin());
  report.begin(reported);
  std::optional<uint32_t> levelWritten;
  for (int top = 0; top < tops; ++top) {
    if (threads == 0) {
      analysis::ForEachShownTask(figures, [&](const analysis::ShownTask& task) { report.writeTask(task); });
    } else {
      WriteBlocksInParallel(figures, context, output.writer(), threads, report, levelWritten, {1, 1});
    }
  }
  report.finish(reported, {});
  return output.text();
}

template <typename Report>
void ExpectTheBytesOfOneByOne(const XmlElement& top, const char* format) {
  for (const Shape& shape : kShapes) {
    ReportContext context = ContextOf(shape);
    // Read on four threads, the top's sub-tasks make many parts whatever
    // the machine.
    const OutlineFigures figures = ComputeTaskFigures(top, kTopLevel, ShownTasks(context), 4);
    ASSERT_GT(figures.partCount(), size_t{8}) << shape.name;
    // Where few are shown, their entries were kept whole.
    ASSERT_EQ(figures.entryCount() * 4 < kTasks, shape.fewShown) << shape.name;
    // Two tops carry the nesting of the JSON lists from one to the next.
    for (const int tops : {1, 2}) {
      const std::string expected = ReportOf<Report>(figures, context, tops, 0);
      ASSERT_GT(expected.size(), size_t{200} << 10) << shape.name;
      for (const size_t threads : {1, 2, 3, 5}) {
        EXPECT_TRUE(ReportOf<Report>(figures, context, tops, threads) == expected)
            << format << ", " << threads << " threads, " << tops << " tops, " << shape.name;
      }
    }
  }
}

TEST(WriteBlocksInParallel, WritesTheBytesOfOneThreadInEveryFormat) {
  XmlParseResult result;
  const std::string xml = OutlineOf(kTasks);
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  ExpectTheBytesOfOneByOne<TextReport>(top, "text");
  ExpectTheBytesOfOneByOne<CsvReport>(top, "csv");
  ExpectTheBytesOfOneByOne<JsonReport>(top, "json");
  ExpectTheBytesOfOneByOne<JsonLinesReport>(top, "jsonl");
}

TEST(WriteBlocksInParallel, AFailedWriteEndsTheReport) {
  XmlParseResult result;
  const std::string xml = OutlineOf(30000);
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  const ReportContext context = ContextOf(kShapes[0]);
  const OutlineFigures figures = ComputeTaskFigures(top, kTopLevel);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  for (const size_t threads : {1, 4}) {
    OutputWriter out(full);
    try {
      TextReport report(out, context);
      std::optional<uint32_t> levelWritten;
      WriteBlocksInParallel(figures, context, out, threads, report, levelWritten);
      out.flush();
      ADD_FAILURE() << threads;
    } catch (const FatalMessage& failure) {
      EXPECT_EQ(failure.text, "Can't write the report to standard output, terminating");
    }
  }
  close(full);
}

TEST(WriteBlocksInParallel, TheTextWaitingForAWriterHeldStillStaysWithinItsBound) {
  XmlParseResult result;
  const std::string xml = OutlineOf(3 * kTasks);
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  const ReportContext context = ContextOf(kShapes[0]);
  // Read on two threads, the parts are some blocks each: the parts that
  // the composers may take ahead hold more than the bound.
  const OutlineFigures figures = ComputeTaskFigures(top, kTopLevel, ShownTasks(context), 2);
  const std::string expected = ReportOf<TextReport>(figures, context, 1, 0);
  // Some blocks: the report is several times the bound and what the writer
  // and the pipe take in before the writer stands still.
  constexpr size_t kBound = size_t{3} << 19;
  ASSERT_GT(expected.size(), 2 * kBound + (size_t{1} << 20));

  std::mutex mutex;
  std::condition_variable changed;
  size_t mostWaiting = 0;
  bool stalled = false;
  const WaitingRoom room{kBound, [&](size_t bytesWaiting, bool allWait) {
                           const std::lock_guard<std::mutex> lock(mutex);
                           mostWaiting = std::max(mostWaiting, bytesWaiting);
                           stalled = stalled || allWait;
                           changed.notify_all();
                         }};
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Nothing is read from the pipe until every composer waits; the wait has
  // a deadline only so that a composer that never waits fails the test
  // instead of hanging it.
  std::string written;
  std::thread reader([&] {
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait_for(lock, std::chrono::seconds(60), [&] { return stalled; });
    }
    char bytes[1 << 16];
    for (ssize_t got; (got = read(ends[0], bytes, sizeof bytes)) > 0;) written.append(bytes, static_cast<size_t>(got));
  });
  {
    OutputWriter out(ends[1]);
    TextReport report(out, context);
    analysis::ReportedTops reported;
    reported.entries.push_back(*figures.begin());
    report.begin(reported);
    std::optional<uint32_t> levelWritten;
    WriteBlocksInParallel(figures, context, out, 8, report, levelWritten, {1, 1}, room);
    report.finish(reported, {});
    out.flush();
  }
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_TRUE(stalled);
  EXPECT_LE(mostWaiting, kBound);
  // The composers filled the room while the writer stood still.
  EXPECT_GT(mostWaiting, kBound / 2);
  EXPECT_TRUE(written == expected);
}

// The room that the run leaves below 1.4 times its input, between a floor
// that keeps a fast writer busy and the bound of a large input; an input of
// unknown size takes the latter.
TEST(MostBytesWaitingFor, TakesTheRoomLeftBelowItsShareOfTheInput) {
  constexpr size_t kMiB = size_t{1} << 20;
  const struct {
    size_t inputBytes;
    size_t heldBytes;
    size_t bound;
  } kCases[] = {
      {0, 0, 16 * kMiB},
      {1000 * kMiB, 0, 16 * kMiB},
      {1000 * kMiB, 1390 * kMiB, 10 * kMiB},
      {1000 * kMiB, 1399 * kMiB, kMiB},
      {1000 * kMiB, 3000 * kMiB, kMiB},
      {100 * kMiB, 135 * kMiB, 5 * kMiB},
      {1, 0, kMiB},
  };
  for (const auto& one : kCases)
    EXPECT_EQ(MostBytesWaitingFor(one.inputBytes, one.heldBytes), one.bound) << one.inputBytes << " " << one.heldBytes;
}

}  // namespace

}  // namespace varnolt::report
