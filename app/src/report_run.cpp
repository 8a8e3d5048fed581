#include "app/report_run.h"

#include <unistd.h>

#include <string>

#include <wx/log.h>

#include "base/fatal_message.h"
#include "report/format_date.h"
#include "report/outline_walk.h"
#include "report/output_writer.h"
#include "xml/element.h"
#include "xml/loader.h"

namespace varnolt::app {

using analysis::TaskDefaults;
using report::FormatDate;
using report::kDateTextLength;
using report::OutputWriter;
using report::WalkOutline;
using xml::DescribeLoadFailure;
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

}  // namespace

void RunReport(const RunSettings& settings) {
  const std::string& path = settings.filePath;
  const XmlLoadResult load = loadXmlDocument(path);
  if (!load.succeeded()) throw FatalMessage{DescribeLoadFailure(path, load)};
  const XmlElement& document = load.document;

  const bool flat = settings.startDate.IsValid() || settings.endDate.IsValid();
  if (flat) wxLogMessage("%s", "Applying filtering - outline will be flat");
  if (settings.startDate.IsValid()) LogFilterLine("Filter out tasks before ", settings.startDate);
  if (settings.endDate.IsValid()) LogFilterLine("Filter out tasks after ", settings.endDate);

  const XmlElement outline = FindOutline(document);
  if (outline.isNull()) throw FatalMessage{"No outline found in file '" + path + "', terminating"};
  // An outline without tasks is empty: there is nothing to report.
  const XmlElement task = outline.childNamed("task");
  if (task.isNull()) return;

  // No log line comes while the report is buffered: the walk logs nothing,
  // and everything is written out before the run goes on.
  OutputWriter report(STDOUT_FILENO);
  const TaskDefaults topLevel{1.0, 2.0};
  WalkOutline(task, topLevel, flat, settings.startDate, settings.endDate, static_cast<int32_t>(settings.columns),
              report);
  report.flush();
}

}  // namespace varnolt::app
