/*
 * Builds the summary as a workbook: one sheet of the table's rows closed by the sums' row, and a
 * second sheet when there is a forecast. Each sheet is added, filled row by row and ended before
 * the next begins, and `out` is used only by the closing finish().
 */
#include "sheet_rows.h"
#include "summary_data.h"
#include "summary_forecasts.h"
#include "xlsx_workbook.h"

namespace varnolt::report {

void WriteSummaryWorkbook(const analysis::SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
                          const ReportContext& context, OutputWriter& out) {
  XlsxWorkbook book;
  XlsxWorkbook::Sheet sheet = book.addSheet("Summary", SummarySheetColumns(table));
  // Set before the first row is written.
  book.foldBelowEachRow(sheet);
  for (const analysis::SummaryRow& row : table.rows) book.writeRow(sheet, SummarySheetRow(row, table, context));
  book.writeRow(sheet, SummarySumRow(table));
  book.endSheet(sheet);
  if (forecast) {
    XlsxWorkbook::Sheet forecasts = book.addSheet("Forecast", SummaryForecastColumns());
    for (const SummaryForecastRow& row : SummaryForecastRows(table, *forecast, context.encoding))
      book.writeRow(forecasts, SummaryForecastSheetRow(row.level, row.path, *row.forecast));
    book.endSheet(forecasts);
  }
  book.finish(out);
}

}  // namespace varnolt::report
