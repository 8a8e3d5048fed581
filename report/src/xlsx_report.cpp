/*
 * Puts the tasks into a first sheet as they come, then adds the closing sheets, each ended before
 * the next is begun. The calls must run begin(), writeTask() for each task, finish(), as begin()
 * makes the sheet that the others use; out_ gets nothing before the last step of finish().
 */
#include "xlsx_report.h"

#include "report/text_encoding.h"
#include "sheet_rows.h"

namespace varnolt::report {

void XlsxReport::begin(const analysis::ReportedTops& /*tops*/) {
  tasks_ = book_.addSheet("Tasks", kTaskColumns);
  book_.foldBelowEachRow(tasks_);
}

void XlsxReport::writeTask(const analysis::ShownTask& entry) {
  std::string_view path;
  if (entry.path != nullptr)
    path = path_.of(*entry.path, [&](std::string_view name, std::string& into) {
      // The library takes its strings as UTF-8: a Windows-1252 byte 0x80 goes in as the three
      // bytes of U+20AC.
      AppendUtf8(name, context_.encoding, into);
      return false;
    });
  book_.writeRow(tasks_, TaskSheetRow(entry, context_, path));
}

void XlsxReport::finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history) {
  book_.endSheet(tasks_);
  if (tops.totals) {
    XlsxWorkbook::Sheet totals = book_.addSheet("Totals", kTotalsColumns);
    book_.writeRow(totals, TotalsSheetRow(tops.entries.size(), *tops.totals));
    book_.endSheet(totals);
  }
  if (context_.history != analysis::HistoryUnit::None) {
    XlsxWorkbook::Sheet periods = book_.addSheet("History", kHistoryColumns);
    for (const analysis::HistoryRow& row : history) book_.writeRow(periods, HistorySheetRow(row));
    book_.endSheet(periods);
  }
  if (tops.forecast) {
    XlsxWorkbook::Sheet forecast = book_.addSheet("Forecast", kForecastColumns);
    book_.writeRow(forecast, ForecastSheetRow(*tops.forecast));
    book_.endSheet(forecast);
  }
  // Last, since closing frees the workbook and with it the sheet tasks_ points to.
  book_.finish(out_);
}

}  // namespace varnolt::report
