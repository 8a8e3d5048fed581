/*
 * Writes the table of hours, or the forecasts in its place, as comma-separated rows straight into
 * the writer. For the hours, the caller writes a row's level and name, then AppendFigures adds the
 * other fields and ends the row. The header is written apart from the rows, so its columns have to
 * change together with AppendFigures, down to the test on the history unit.
 */
#include <cmath>
#include <string>
#include <string_view>

#include "analysis/task_texts.h"
#include "forecast_csv.h"
#include "report/csv_table.h"
#include "report/output_writer.h"
#include "summary_columns.h"
#include "summary_forecasts.h"
#include "summary_data.h"
#include "value_text.h"

namespace varnolt::report {

using analysis::DoneWork;
using analysis::SubtreeHours;

namespace {

const std::string_view kHeader =
    "level,name,done_hours,done_tasks,total,spent,remaining,percent_completed";

// A field in quotes where it holds a comma, a quote or a line end, its
// quotes doubled.
void AppendField(std::string_view text, OutputWriter& out) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return out.append(text);
  out.append("\"");
  // Each pass writes up to and including a quote, adds a second one and cuts the written part off,
  // so the next search starts behind it: a"b becomes "a""b".
  for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
    out.append(text.substr(0, quote + 1));
    out.append("\"");
    text.remove_prefix(quote + 1);
  }
  out.append(text);
  out.append("\"");
}

// A figure that is not finite has no value to give: its field stays empty.
void AppendFigureField(double figure, OutputWriter& out) {
  out.append(",");
  if (std::isfinite(figure)) AppendExactFigure(figure, out);
}

// Writes the CR itself and leaves the rest of the line end to the writer.
void EndRow(OutputWriter& out) {
  out.append("\r");
  out.endLine();
}

void AppendFigures(const DoneWork& done, const SubtreeHours& hours, const analysis::SummaryTable& table,
                   OutputWriter& out) {
  AppendFigureField(done.hours, out);
  out.append(",");
  AppendCount(done.tasks, out);
  for (const double figure : {hours.total, hours.spent, hours.remaining, hours.percentCompleted})
    AppendFigureField(figure, out);
  if (table.unit == analysis::HistoryUnit::None) return EndRow(out);
  for (const analysis::PeriodWork& work : WorkByColumn(done, table.columns)) AppendFigureField(work.hours, out);
  // With a unit but no columns this divides by zero; the result is not finite, so the field stays
  // empty.
  AppendFigureField(AverageHours(done, table.columns.size()), out);
  EndRow(out);
}

// The forecasts' table: a row for each forecast, its level and path first.
void WriteForecastTable(const analysis::SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
                        const ReportContext& context, OutputWriter& out) {
  out.append("level,path,");
  out.append(kForecastCsvFields);
  EndRow(out);
  // Without a forecast the table is its header row alone.
  if (!forecast) return;
  for (const SummaryForecastRow& row : SummaryForecastRows(table, *forecast, context.encoding)) {
    // A row without a level still gets the comma after it, which keeps the path in the second
    // field.
    if (row.level) AppendCount(*row.level, out);
    out.append(",");
    AppendField(row.path, out);
    out.append(",");
    AppendForecastCsvFields(*row.forecast, out);
    EndRow(out);
  }
}

}  // namespace

void WriteSummaryCsv(const analysis::SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
                     const ReportContext& context, OutputWriter& out) {
  if (context.csvTable == CsvTable::Forecast) return WriteForecastTable(table, forecast, context, out);
  out.append(kHeader);
  if (table.unit != analysis::HistoryUnit::None) {
    for (const analysis::SummaryColumn& column : table.columns) {
      out.append(",");
      AppendField(column.label, out);
    }
    out.append(",average_hours");
  }
  EndRow(out);
  std::string name;
  for (const analysis::SummaryRow& row : table.rows) {
    AppendCount(row.level, out);
    out.append(",");
    // The buffer is reused from row to row, and AppendUtf8 adds to what it holds.
    name.clear();
    AppendUtf8(analysis::TaskName(row.task), context.encoding, name);
    AppendField(name, out);
    AppendFigures(row.done, analysis::SubtreeHoursOf(row.figures), table, out);
  }
  // The leading comma stands for the empty level.
  out.append(",Sum");
  AppendFigures(table.totalDone, table.totalFigures, table, out);
}

}  // namespace varnolt::report
