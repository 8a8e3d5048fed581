#include "sheet_rows.h"
#include "summary_data.h"
#include "xlsx_workbook.h"

namespace varnolt::report {

void WriteSummaryWorkbook(const analysis::SummaryTable& table, const ReportContext& context, OutputWriter& out) {
  XlsxWorkbook book;
  XlsxWorkbook::Sheet sheet = book.addSheet("Summary", SummarySheetColumns(table));
  book.foldBelowEachRow(sheet);
  for (const analysis::SummaryRow& row : table.rows) book.writeRow(sheet, SummarySheetRow(row, table, context));
  book.writeRow(sheet, SummarySumRow(table));
  book.endSheet(sheet);
  book.finish(out);
}

}  // namespace varnolt::report
