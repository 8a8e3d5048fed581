// Reports composed in batches by several threads: the bytes of one task
// after another on one thread, in the text, CSV and JSON forms, and a
// failed write that ends the report without a hang.
#include "parallel_blocks.h"
#include "support/xml_error_print.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/fatal_message.h"
#include "memory_output.h"
#include "csv_report.h"
#include "json_report.h"
#include "text_report.h"
#include "xml/parser.h"

namespace varnolt::report {

using analysis::ComputeTaskFigures;
using analysis::OutlineEntry;
using analysis::OutlineFigures;
using analysis::TaskDefaults;
using analysis::TaskFilter;
using xml::parseXmlText;
using xml::Utf8Lengths;
using xml::XmlElement;
using xml::XmlError;
using xml::XmlParseResult;

namespace {

const TaskDefaults kTopLevel{1.0, 2.0};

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

ReportContext ContextOf(bool flat) {
  ReportContext context;
  if (flat) {
    context.startDate = wxDateTime(1, wxDateTime::Mar, 2026);
    context.endDate = wxDateTime(1, wxDateTime::Apr, 2026);
    context.flat = true;
  }
  return context;
}

// The whole report of `tops` tops of the same figures, the tasks written by
// the report itself one by one, or through WriteBlocksInParallel on
// `threads` threads.
template <typename Report>
std::string ReportOf(const OutlineFigures& figures, const ReportContext& context, int tops, size_t threads) {
  MemoryOutput output;
  const TaskFilter shown = ShownTasks(context);
  Report report(output.writer(), context);
  std::optional<uint32_t> levelWritten;
  for (int top = 0; top < tops; ++top) {
    if (threads == 0) {
      for (const OutlineEntry& entry : figures) {
        if (shown.shows(entry.level, entry.figures.completedOn)) report.writeTask(entry);
      }
    } else {
      WriteBlocksInParallel(figures, shown, context, output.writer(), threads, report, levelWritten);
    }
  }
  report.finish({});
  return output.text();
}

template <typename Report>
void ExpectTheBytesOfOneByOne(const XmlElement& top, const char* format) {
  for (const bool flat : {false, true}) {
    ReportContext context = ContextOf(flat);
    const OutlineFigures figures = ComputeTaskFigures(top, kTopLevel, ShownTasks(context));
    context.tops.push_back(*figures.begin());
    // Two tops carry the nesting of the JSON lists from one to the next.
    for (const int tops : {1, 2}) {
      const std::string expected = ReportOf<Report>(figures, context, tops, 0);
      ASSERT_GT(expected.size(), size_t{1} << 20);
      for (const size_t threads : {1, 2, 3, 5}) {
        EXPECT_TRUE(ReportOf<Report>(figures, context, tops, threads) == expected)
            << format << ", " << threads << " threads, " << tops << " tops, " << (flat ? "flat" : "indented");
      }
    }
  }
}

// More tasks than several batches hold, and a last batch that is not full.
TEST(WriteBlocksInParallel, WritesTheBytesOfOneThreadInEveryFormat) {
  XmlParseResult result;
  const std::string xml = OutlineOf(30001);
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  ExpectTheBytesOfOneByOne<TextReport>(top, "text");
  ExpectTheBytesOfOneByOne<CsvReport>(top, "csv");
  ExpectTheBytesOfOneByOne<JsonReport>(top, "json");
}

TEST(WriteBlocksInParallel, AFailedWriteEndsTheReport) {
  XmlParseResult result;
  const std::string xml = OutlineOf(30000);
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  const ReportContext context = ContextOf(false);
  const OutlineFigures figures = ComputeTaskFigures(top, kTopLevel);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  for (const size_t threads : {1, 4}) {
    OutputWriter out(full);
    try {
      TextReport report(out, context);
      std::optional<uint32_t> levelWritten;
      WriteBlocksInParallel(figures, ShownTasks(context), context, out, threads, report, levelWritten);
      out.flush();
      ADD_FAILURE() << threads;
    } catch (const FatalMessage& failure) {
      EXPECT_EQ(failure.text, "Can't write the report to standard output, terminating");
    }
  }
  close(full);
}

}  // namespace

}  // namespace varnolt::report
