#include "summary_report.h"

#include "summary_text.h"

namespace varnolt::report {

void WriteSummaryReport(analysis::ReportedOutline& outline, const ReportContext& context, ReportFormat format,
                        OutputWriter& out) {
  const analysis::SummaryTable table = outline.takeSummary();
  switch (format) {
    case ReportFormat::Text: return WriteSummaryText(table, context.encoding, context.columns, out);
    case ReportFormat::Csv:
    case ReportFormat::Json:
    case ReportFormat::Html: return WriteSummaryText(table, context.encoding, context.columns, out);
  }
}

}  // namespace varnolt::report
