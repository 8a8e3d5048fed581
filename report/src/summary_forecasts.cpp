/*
 * Flattens the tops' forecast and those of single rows into one list; each entry points into
 * `tops` or `table`, so both must outlive the list.
 */
#include "summary_forecasts.h"

#include "analysis/task_texts.h"
#include "report/text_encoding.h"

namespace varnolt::report {

std::vector<SummaryForecastRow> SummaryForecastRows(const analysis::SummaryTable& table,
                                                    const analysis::Forecast& tops, TextEncoding encoding) {
  std::vector<SummaryForecastRow> rows;
  rows.reserve(table.forecasts.size() + 1);
  SummaryForecastRow& first = rows.emplace_back(SummaryForecastRow{std::nullopt, {}, &tops});
  if (table.tops == 1) {
    first.level = 0;
    AppendUtf8(analysis::TaskName(table.rows.front().task), encoding, first.path);
  }
  for (const analysis::RowForecast& forecast : table.forecasts) {
    const analysis::SummaryRow& row = table.rows[forecast.row];
    SummaryForecastRow& shown = rows.emplace_back(SummaryForecastRow{row.level, {}, &forecast.forecast});
    // `parent` is an index into the table's rows. One step up reaches the top, so "Walls" below
    // "House" becomes "House / Walls".
    AppendUtf8(analysis::TaskName(table.rows[row.parent].task), encoding, shown.path);
    shown.path += " / ";
    AppendUtf8(analysis::TaskName(row.task), encoding, shown.path);
  }
  return rows;
}

}  // namespace varnolt::report
