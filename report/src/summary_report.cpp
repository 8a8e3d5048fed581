#include "summary_report.h"

#include "summary_data.h"
#include "summary_page.h"
#include "summary_text.h"

namespace varnolt::report {

void WriteSummaryReport(analysis::ReportedOutline& outline, const ReportContext& context, ReportFormat format,
                        OutputWriter& out) {
  const analysis::SummaryTable table = outline.takeSummary();
  switch (format) {
    case ReportFormat::Text: return WriteSummaryText(table, context.encoding, context.columns, out);
    case ReportFormat::Csv: return WriteSummaryCsv(table, context, out);
    case ReportFormat::Json: return WriteSummaryJson(table, context, out);
    case ReportFormat::Html: return WriteSummaryPage(table, context, out);
    case ReportFormat::Xlsx:
    case ReportFormat::JsonLines: return;  // refused beside the table by the command line
  }
}

}  // namespace varnolt::report
