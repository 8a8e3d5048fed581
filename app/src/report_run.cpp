#include "app/report_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/log.h>

#include "analysis/outline_totals.h"
#include "base/fatal_message.h"
#include "report/format_date.h"
#include "report/outline_walk.h"
#include "report/output_writer.h"
#include "report/report_context.h"
#include "xml/char_lengths.h"
#include "xml/element.h"
#include "xml/loader.h"

namespace varnolt::app {

using analysis::ComputeTaskFigures;
using analysis::OutlineFigures;
using analysis::TaskDefaults;
using report::FormatDate;
using report::kDateTextLength;
using report::OutputWriter;
using report::ReportContext;
using report::TextEncoding;
using report::WalkOutline;
using xml::describeLoadFailure;
using xml::loadXmlDocument;
using xml::XmlElement;
using xml::XmlLoadResult;

namespace {

const char kExchange[] = "varnolt-exchange";

// A document without a declaration comes back as its only element itself,
// so the exchange element may be the document node rather than its child.
XmlElement FindOutline(const XmlElement& document) {
  const XmlElement exchange = document.isNamed(kExchange) ? document : document.childNamed(kExchange);
  return exchange.childNamed("outline");
}

void LogFilterLine(const char* text, const wxDateTime& date) {
  char dateText[kDateTextLength];
  const char* end = FormatDate(date, dateText);
  wxLogMessage("%s", text + std::string(dateText, static_cast<size_t>(end - dateText)));
}

// The document's texts are in the encoding of the table it was read with.
TextEncoding DocumentEncoding(const XmlLoadResult& load) {
  return load.charLengths == &xml::SingleByteLengths ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

// Every "task" element directly under the outline, in document order, or
// the first alone; its name compared as for the first.
template <typename Visit>
void ForEachTopTask(const XmlElement& outline, bool all, Visit&& visit) {
  if (!all) {
    if (const XmlElement task = outline.childNamed("task"); !task.isNull()) visit(task);
    return;
  }
  const int32_t count = outline.childCount();
  for (int32_t index = 0; index < count; ++index) {
    if (const XmlElement child = outline.childAt(index); child.isNamed("task")) visit(child);
  }
}

// A depth beyond the deepest level that a task can have reports every level.
std::optional<uint32_t> DepthOf(const std::optional<long>& depth) {
  if (!depth) return std::nullopt;
  return static_cast<uint32_t>(std::min<long>(*depth, UINT32_MAX));
}

ReportContext ContextOf(const RunSettings& settings, bool flat, TextEncoding encoding) {
  ReportContext context;
  context.inputPath = settings.filePath;
  context.startDate = settings.startDate;
  context.endDate = settings.endDate;
  context.boundsInclusive = settings.boundsInclusive;
  context.flat = flat;
  context.encoding = encoding;
  context.columns = static_cast<int32_t>(settings.columns);
  context.depth = DepthOf(settings.depth);
  context.history = settings.history;
  return context;
}

}  // namespace

void RunReport(const RunSettings& settings) {
  const std::string& path = settings.filePath;
  const XmlLoadResult load = loadXmlDocument(path);
  if (!load.succeeded()) throw FatalMessage{describeLoadFailure(path, load)};
  const XmlElement& document = load.document;

  const bool flat = settings.startDate.IsValid() || settings.endDate.IsValid();
  if (flat) wxLogMessage("%s", "Applying filtering - outline will be flat");
  if (settings.startDate.IsValid()) LogFilterLine("Filter out tasks before ", settings.startDate);
  if (settings.endDate.IsValid()) LogFilterLine("Filter out tasks after ", settings.endDate);

  const XmlElement outline = FindOutline(document);
  if (outline.isNull()) throw FatalMessage{"No outline found in file '" + path + "', terminating"};

  ReportContext context = ContextOf(settings, flat, DocumentEncoding(load));
  // An outline without tasks is empty: there are no tasks to report, and
  // the text report is then empty too.
  std::vector<OutlineFigures> read;
  const TaskDefaults topLevel{1.0, 2.0};
  ForEachTopTask(outline, settings.allTopTasks, [&](const XmlElement& task) {
    OutlineFigures figures = ComputeTaskFigures(task, topLevel, report::ShownTasks(context));
    context.tops.push_back(*figures.begin());
    // The walk reads the figures of every other top again when it comes to
    // it, so that an outline of many top tasks holds those of one at a time.
    if (read.empty()) read.push_back(std::move(figures));
  });
  if (settings.allTopTasks) context.allTotals = analysis::SumOverTops(context.tops);

  // No log line comes while the report is buffered: the walk logs nothing,
  // and everything is written out before the run goes on.
  OutputWriter report(STDOUT_FILENO);
  WalkOutline(read, topLevel, context, settings.format, report);
  report.flush();
}

}  // namespace varnolt::app
