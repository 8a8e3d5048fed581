// The text report's blocks composed in batches by several threads: the
// bytes of one block after another on one thread, and a failed write that
// ends the report without a hang.
#include "parallel_blocks.h"
#include "support/xml_error_print.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "base/fatal_message.h"
#include "memory_output.h"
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

std::string OneByOne(const OutlineFigures& figures, const TaskFilter& shown, const ReportContext& context) {
  MemoryOutput output;
  TextReport report(output.writer(), context);
  for (const OutlineEntry& entry : figures) {
    if (shown.shows(entry.level, entry.figures.completedOn)) report.writeTask(entry);
  }
  return output.text();
}

TEST(WriteBlocksInParallel, WritesTheBlocksOfOneThread) {
  // More tasks than several batches hold, and a last batch that is not full.
  XmlParseResult result;
  const std::string xml = OutlineOf(30001);
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  for (const bool flat : {false, true}) {
    const ReportContext context = ContextOf(flat);
    const TaskFilter shown = ShownTasks(context);
    const OutlineFigures figures = ComputeTaskFigures(top, kTopLevel, shown);
    const std::string expected = OneByOne(figures, shown, context);
    ASSERT_GT(expected.size(), size_t{1} << 20);
    for (const size_t threads : {1, 2, 3, 5}) {
      MemoryOutput output;
      WriteBlocksInParallel(figures, shown, context, output.writer(), threads);
      EXPECT_TRUE(output.text() == expected) << threads << (flat ? " flat" : " indented");
    }
  }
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
      WriteBlocksInParallel(figures, ShownTasks(context), context, out, threads);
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
