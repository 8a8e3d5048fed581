#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_output.h"
#include "analysis/reported_outline.h"
#include "report/outline_walk.h"
#include "support/xml_error_print.h"
#include "xml/parser.h"

namespace varnolt::report {

// An outline whose texts try every way to break a format: quotes, commas,
// line ends of both kinds inside a name and a note, markup characters,
// the end of a CDATA section, bytes that are no UTF-8, an empty name. Its
// figures need all 17 digits, and the task without hours has a share that
// is not a number.
inline const char kHostileOutline[] =
    "<task effort='0.05' importance='2.5'><name>Say \"hi\", then &lt;b&gt; &amp; ]]&gt;</name>"
    "<note>one, \"two\"&#13;three&#10;four</note><note>second note</note>"
    "<task effort='0.05' completed='2026-03-10T09:30:00'><name></name><note>caf\xc3\xa9 \xff bad \xe9 cut</note></task>"
    "<task effort='0.1' completed='2026-03-20T18:45:10'><name>CR&#13;LF&#10;tab&#9;end</name></task>"
    "<task effort='0'><name>no hours</name></task>"
    "</task>";

// The outline element around the tasks in `tasks`.
inline xml::XmlElement OutlineOf(const std::string& tasks) {
  xml::XmlParseResult result;
  const std::string text = "<outline>" + tasks + "</outline>";
  const xml::XmlElement outline = xml::parseXmlText(text.c_str(), xml::Utf8Lengths, &result);
  EXPECT_EQ(result.code, xml::XmlError::NoError) << text;
  return outline;
}

// What a run with `context` reports of `outline`: its first top task, or
// every one; read on 4 threads, as the walks of these tests write it.
inline analysis::ReportedOutline ReadOutline(const xml::XmlElement& outline, const ReportContext& context,
                                             bool allTopTasks = false) {
  return analysis::ReportedOutline(outline, ShownTasks(context), allTopTasks, context.history, 4);
}

// The report in `format` of the outline of `tasks`, written by the walk
// into memory.
inline std::string ReportOfOutline(const std::string& tasks, ReportFormat format, const ReportContext& context,
                                   bool allTopTasks = false) {
  analysis::ReportedOutline outline = ReadOutline(OutlineOf(tasks), context, allTopTasks);
  MemoryOutput output;
  WalkOutline(outline, context, format, output.writer(), 4);
  return output.text();
}

// The report of the task in `xml` alone.
inline std::string ReportOf(const char* xml, ReportFormat format, const ReportContext& context) {
  return ReportOfOutline(xml, format, context);
}

// The context of a run on the named file, in the indented form or, with a
// period, the flat one.
inline ReportContext ContextFor(const char* path, const wxDateTime& start = wxDefaultDateTime,
                                const wxDateTime& end = wxDefaultDateTime) {
  ReportContext context;
  context.inputPath = path;
  context.startDate = start;
  context.endDate = end;
  context.flat = start.IsValid() || end.IsValid();
  return context;
}

}  // namespace varnolt::report
