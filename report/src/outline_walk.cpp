#include "report/outline_walk.h"

#include "analysis/date_filter.h"
#include "csv_report.h"
#include "html_report.h"
#include "json_report.h"
#include "text_report.h"

namespace varnolt::report {

using analysis::IsReported;
using analysis::OutlineEntry;
using analysis::OutlineFigures;

namespace {

template <typename Report>
void WriteReport(const std::vector<OutlineFigures>& tops, const ReportContext& context, Report&& report) {
  for (const OutlineFigures& top : tops) {
    for (const OutlineEntry& entry : top) {
      if (IsReported(entry.figures.completedOn, context.startDate, context.endDate)) report.writeTask(entry);
    }
  }
  report.finish({});
}

}  // namespace

void WalkOutline(const std::vector<OutlineFigures>& tops, const ReportContext& context, ReportFormat format,
                 OutputWriter& out) {
  switch (format) {
    case ReportFormat::Text:
      return WriteReport(tops, context, TextReport(out, context));
    case ReportFormat::Csv:
      return WriteReport(tops, context, CsvReport(out, context));
    case ReportFormat::Json:
      return WriteReport(tops, context, JsonReport(out, context));
    case ReportFormat::Html:
      return WriteReport(tops, context, HtmlReport(out, context));
  }
}

}  // namespace varnolt::report
