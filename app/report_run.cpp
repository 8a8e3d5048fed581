#include "app/report_run.h"

#include <cstdlib>
#include <string>

#include <wx/log.h>

#include "analysis/outline_walk.h"
#include "app/format_date.h"
#include "xml/ascii_case.h"
#include "xml/element.h"
#include "xml/loader.h"

namespace {

const char kExchange[] = "varnolt-exchange";

// A document without a declaration comes back as its only element itself,
// so the exchange element may be the document node rather than its child.
XmlElement FindOutline(const XmlElement& document) {
  const char* name = document.tagName();
  const XmlElement exchange =
      name != nullptr && equalsIgnoringCase(name, kExchange) ? document : document.childNamed(kExchange);
  return exchange.childNamed("outline");
}

// Without TZ the C library looks at /etc/localtime again at every local-time
// conversion, three of them for each completion time stamp: a third of a
// whole run went there. Naming that same file in TZ has it read just once.
// A TZ that the user set stays as it is.
void ReadLocalTimeZoneOnce() {
  setenv("TZ", ":/etc/localtime", 0);
}

}  // namespace

void RunReport(const RunSettings& settings) {
  ReadLocalTimeZoneOnce();
  const std::string& path = settings.filePath;
  const XmlLoadResult load = loadXmlDocument(path);
  if (!load.succeeded()) throw describeLoadFailure(path, load);
  const XmlElement& document = load.document;

  const bool flat = settings.startDate.IsValid() || settings.endDate.IsValid();
  if (flat) wxLogMessage("%s", "Applying filtering - outline will be flat");
  if (settings.startDate.IsValid()) wxLogMessage("%s", "Filter out tasks before " + FormatDate(settings.startDate));
  if (settings.endDate.IsValid()) wxLogMessage("%s", "Filter out tasks after " + FormatDate(settings.endDate));

  const XmlElement outline = FindOutline(document);
  if (outline.isNull()) throw "No outline found in file '" + path + "', terminating";
  // An outline without tasks is empty: there is nothing to report.
  const XmlElement task = outline.childNamed("task");
  if (task.isNull()) return;

  const TaskDefaults topLevel{1.0, 2.0};
  WalkOutline(task, topLevel, flat, settings.startDate, settings.endDate, static_cast<int32_t>(settings.columns));
}
