/*
 * Picks the one writer that matches the format and passes it the summary table taken from the
 * outline, together with the forecast of the tops. Text is the exception: its table and its
 * forecasts are separate writes, so their order on the console is set here.
 */
#include "summary_report.h"

#include "forecast_text.h"
#include "summary_data.h"
#include "summary_page.h"
#include "summary_text.h"

namespace varnolt::report {

void WriteSummaryReport(analysis::ReportedOutline& outline, const ReportContext& context, ReportFormat format,
                        OutputWriter& out) {
  const analysis::SummaryTable table = outline.takeSummary();
  const std::optional<analysis::Forecast>& forecast = outline.tops().forecast;
  switch (format) {
    case ReportFormat::Text:
      WriteSummaryText(table, context.encoding, context.columns, out);
      // Without a forecast of the tops, the row forecasts are left out as well, even if the table
      // holds some.
      if (!forecast) return;
      WriteForecastLine(*forecast, out);
      return WriteRowForecasts(table, context.encoding, context.columns, out);
    case ReportFormat::Csv: return WriteSummaryCsv(table, forecast, context, out);
    case ReportFormat::Json: return WriteSummaryJson(table, forecast, context, out);
    case ReportFormat::Html: return WriteSummaryPage(table, outline.tops(), context, out);
    case ReportFormat::Xlsx: return WriteSummaryWorkbook(table, forecast, context, out);
    case ReportFormat::JsonLines: return WriteSummaryJsonLines(table, forecast, context, out);
  }
}

}  // namespace varnolt::report
