#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/forecast.h"
#include "analysis/history.h"
#include "analysis/local_time.h"
#include "analysis/subtree_hours.h"
#include "analysis/summary_table.h"
#include "analysis/task_figures.h"
#include "report/report_context.h"

namespace varnolt::report {

// One cell of a workbook's sheet, as the workbook is to hold it.
struct SheetCell {
  enum class Kind {
    Empty,     // no value: a figure that is not finite, an open task's completion, an empty text
    Number,    // `number`
    Text,      // `text`, UTF-8 as the cell holds it (see CellText), never read as a formula
    DateTime,  // `time`, a local time to the second
    Date,      // the day of `time`
  };
  Kind kind = Kind::Empty;
  double number = 0;
  std::string text;
  analysis::LocalTime time;
};

// A row of cells, with the level that the sheet's outline groups it at.
struct SheetRow {
  uint8_t outlineLevel = 0;
  std::vector<SheetCell> cells;
};

// The deepest level of a sheet's outline.
constexpr uint32_t kDeepestOutlineLevel = 7;

// The columns of the four tables, named as the CSV report's.
extern const std::vector<std::string_view> kTaskColumns;
extern const std::vector<std::string_view> kTotalsColumns;
extern const std::vector<std::string_view> kHistoryColumns;
extern const std::vector<std::string_view> kForecastColumns;

// One task in kTaskColumns: its level, whole name, notes in one text (the
// lines joined by line feeds), own figures, completion, sub-tree's sums,
// its number and its parent's (none for a top) and `path`, the UTF-8 text
// of its path.
// The indented form groups it at its level in the outline, one below the
// deepest at the deepest; the flat form groups nothing.
SheetRow TaskSheetRow(const analysis::ShownTask& entry, const ReportContext& context, std::string_view path);
// The sums over `tops` top tasks, in kTotalsColumns.
SheetRow TotalsSheetRow(size_t tops, const analysis::SubtreeHours& sums);
// One period of the history, in kHistoryColumns.
SheetRow HistorySheetRow(const analysis::HistoryRow& row);
// The forecast's figures and days in kForecastColumns; a day past the
// carried ones, and a figure that is not finite, leave their cells empty.
SheetRow ForecastSheetRow(const analysis::Forecast& forecast);
// The columns of a summary's forecasts: the level and the path, then
// kForecastColumns.
std::vector<std::string_view> SummaryForecastColumns();
// One forecast of a summary in those columns, as its CSV table gives it:
// no level for the tops' over several tops, `path` its UTF-8 text.
SheetRow SummaryForecastSheetRow(std::optional<uint32_t> level, std::string_view path,
                                 const analysis::Forecast& forecast);

// The columns of the table of hours by project, named as its CSV's: with a
// history, after the figures, one column a week or month named by its label,
// and the average.
std::vector<std::string_view> SummarySheetColumns(const analysis::SummaryTable& table);
// One row of the table: its level, name, work done and sub-tree's sums, and
// with a history its hours in each period and their average. It is grouped
// in the outline at its level, one below the deepest at the deepest.
SheetRow SummarySheetRow(const analysis::SummaryRow& row, const analysis::SummaryTable& table,
                         const ReportContext& context);
// The last row, the sums over the tops: no level, and the name "Sum".
SheetRow SummarySumRow(const analysis::SummaryTable& table);

// About how many characters wide `cell` shows: its longest line of text,
// its figure as a sheet shows it in full, or its date.
size_t ShownWidth(const SheetCell& cell);

}  // namespace varnolt::report
