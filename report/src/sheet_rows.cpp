/*
 * Turns tasks, totals, history periods, forecasts and summaries into rows of typed cells for a
 * workbook. Cells carry no column name and go by position alone, so a row builder and its list of
 * columns must keep the same order and count. The builders share a few cell makers, which decide
 * when a value leaves its cell empty or becomes text instead of a number or date. Names and notes
 * are converted to UTF-8 on the way, while a path arrives converted. Nothing is kept between
 * calls, and ShownWidth works from a finished cell alone.
 */
#include "sheet_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/calendar_day.h"
#include "analysis/task_texts.h"
#include "cell_text.h"
#include "forecast_text.h"
#include "iso_local_time.h"
#include "summary_columns.h"
#include "report/text_encoding.h"

namespace varnolt::report {

// TaskSheetRow fills these fourteen columns by position, so a column added or moved here needs the
// same change there.
const std::vector<std::string_view> kTaskColumns = {
    "level",        "name",  "notes", "hours_needed", "importance",       "completed_at",
    "completed_on", "total", "spent", "remaining",    "percent_completed", "id", "parent", "path"};
const std::vector<std::string_view> kTotalsColumns = {"top_level_tasks", "total", "spent", "remaining",
                                                      "percent_completed"};
const std::vector<std::string_view> kHistoryColumns = {"period", "first_day", "tasks", "hours", "cumulative_hours"};
const std::vector<std::string_view> kForecastColumns = {
    "as_of",        "state",   "remaining_hours", "last_completion", "pace_weeks", "pace_hours_a_week",
    "runs",         "date_at_pace", "done_50",    "done_85",         "done_95"};

namespace {

using Kind = SheetCell::Kind;

// Spreadsheets count days from the end of 1899, but some count a 29
// February 1900 that never was: from March 1900 on, every one reads a
// date's number as the same day.
const int64_t kFirstDayReadAlike = analysis::DayNumberOf({1900, 3, 1});

// Infinity and NaN leave the cell empty, while zero is finite and stays a number, so a cell with 0
// differs from one without a value.
SheetCell NumberCell(double number) {
  SheetCell cell;
  if (!std::isfinite(number)) return cell;
  cell.kind = Kind::Number;
  cell.number = number;
  return cell;
}

SheetCell TextCell(std::string_view utf8) {
  SheetCell cell;
  if (utf8.empty()) return cell;
  cell.kind = Kind::Text;
  cell.text = CellText(utf8);
  return cell;
}

// A valid instant's local time or day as a date cell; before the days that
// every spreadsheet reads alike, its ISO 8601 text instead.
SheetCell TimeCell(const wxDateTime& instant, Kind kind) {
  if (!instant.IsValid()) return SheetCell();
  SheetCell cell;
  cell.time = analysis::LocalTimeAt(instant);
  // The day decides, not the time: an instant on 28 February 1900 becomes text, and one at
  // midnight on 1 March 1900 is still a date. The text cell replaces the one begun above, its time
  // included.
  if (analysis::DayNumberOf(cell.time.date) < kFirstDayReadAlike) {
    const IsoLocalTime text(instant);
    return TextCell(kind == Kind::DateTime ? text.instant() : text.date());
  }
  cell.kind = kind;
  // A Date cell holds the day alone, so 14:30:00 becomes 00:00:00.
  if (kind == Kind::Date) cell.time.hour = cell.time.minute = cell.time.second = 0;
  return cell;
}

// A day as a date cell, under the same rule as TimeCell; none past the
// carried days.
SheetCell DayCell(const std::optional<int64_t>& day) {
  if (!day) return SheetCell();
  // Testing first means that only days from 1 March 1900 on are turned into a calendar day below.
  if (*day < kFirstDayReadAlike) return TextCell(ForecastDayText(day));
  SheetCell cell;
  cell.kind = Kind::Date;
  cell.time.date = analysis::CalendarDayOf(*day);
  return cell;
}

std::string NotesText(const xml::XmlElementView& task, TextEncoding encoding) {
  std::string notes;
  // A flag is needed because `notes` is still empty after an empty first line: the lines "" and
  // "a" must give "\na", which a test for empty text would shorten to "a".
  bool firstLine = true;
  analysis::ForEachNoteLine(task, [&](std::string_view line) {
    if (!firstLine) notes.push_back('\n');
    firstLine = false;
    AppendUtf8(line, encoding, notes);
  });
  return notes;
}

// The number of characters in valid UTF-8: the bytes that lead one.
size_t CharacterCount(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a character and are skipped. An "é" is the bytes C3 A9: C3
  // counts, A9 doesn't, which gives 1.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xc0) != 0x80; }));
}

// Each pass cuts off one line with its line feed, and the last line, which has none, is measured
// after the loop. For "ab\nabcd" the loop finds 2 and the rest gives 4.
size_t LongestLine(std::string_view text) {
  size_t longest = 0;
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    longest = std::max(longest, CharacterCount(text.substr(0, end)));
    text.remove_prefix(end + 1);
  }
  return std::max(longest, CharacterCount(text));
}

// A summary row's cells from its work done on: the CSV's fields after the
// name.
void AppendSummaryFigures(const analysis::DoneWork& done, const analysis::SubtreeHours& hours,
                          const analysis::SummaryTable& table, std::vector<SheetCell>& cells) {
  // The order is that of the names from done_hours to percent_completed in SummarySheetColumns.
  for (const double figure : {done.hours, static_cast<double>(done.tasks), hours.total, hours.spent,
                              hours.remaining, hours.percentCompleted})
    cells.push_back(NumberCell(figure));
  // SummarySheetColumns ends its names under the same condition; if the two differed, rows and
  // headings would no longer have the same length.
  if (table.unit == analysis::HistoryUnit::None) return;
  for (const analysis::PeriodWork& work : WorkByColumn(done, table.columns)) cells.push_back(NumberCell(work.hours));
  cells.push_back(NumberCell(AverageHours(done, table.columns.size())));
}

}  // namespace

SheetRow TaskSheetRow(const analysis::ShownTask& entry, const ReportContext& context, std::string_view path) {
  const analysis::TaskFigures& figures = entry.figures;
  const analysis::SubtreeHours hours = analysis::SubtreeHoursOf(figures);
  std::string name;
  AppendUtf8(analysis::TaskName(entry.task), context.encoding, name);
  SheetRow row;
  // The level is capped before the cast, so it fits the byte however deep the task is: level 9 is
  // grouped at 7, while its level cell still says 9. In the flat form the row keeps level 0.
  if (!context.flat) row.outlineLevel = static_cast<uint8_t>(std::min(entry.level, kDeepestOutlineLevel));
  row.cells = {NumberCell(entry.level),
               TextCell(name),
               TextCell(NotesText(entry.task, context.encoding)),
               NumberCell(figures.hoursNeeded),
               NumberCell(figures.importance),
               TimeCell(figures.completedOn, Kind::DateTime),
               TimeCell(figures.completedOn, Kind::Date),
               NumberCell(hours.total),
               NumberCell(hours.spent),
               NumberCell(hours.remaining),
               NumberCell(hours.percentCompleted),
               NumberCell(static_cast<double>(entry.number)),
               entry.level > 0 ? NumberCell(static_cast<double>(entry.parent)) : SheetCell(),
               TextCell(path)};
  return row;
}

SheetRow TotalsSheetRow(size_t tops, const analysis::SubtreeHours& sums) {
  SheetRow row;
  row.cells = {NumberCell(static_cast<double>(tops)), NumberCell(sums.total), NumberCell(sums.spent),
               NumberCell(sums.remaining), NumberCell(sums.percentCompleted)};
  return row;
}

SheetRow HistorySheetRow(const analysis::HistoryRow& history) {
  SheetRow row;
  row.cells = {TextCell(history.period), TimeCell(history.firstDay, Kind::Date), NumberCell(history.tasks),
               NumberCell(history.hours), NumberCell(history.cumulativeHours)};
  return row;
}

// The eight cells set here match the names from as_of to date_at_pace; the days in oddsDays follow
// and must come in the order done_50, done_85, done_95.
SheetRow ForecastSheetRow(const analysis::Forecast& forecast) {
  SheetRow row;
  row.cells = {DayCell(forecast.asOfDay),
               TextCell(ForecastStateName(forecast.state)),
               NumberCell(forecast.remaining),
               DayCell(forecast.lastCompletionDay),
               NumberCell(static_cast<double>(forecast.weeks.size())),
               NumberCell(forecast.pace),
               NumberCell(analysis::kForecastRuns),
               DayCell(forecast.paceDay)};
  for (const std::optional<int64_t>& day : forecast.oddsDays) row.cells.push_back(DayCell(day));
  return row;
}

std::vector<std::string_view> SummaryForecastColumns() {
  std::vector<std::string_view> columns = {"level", "path"};
  columns.insert(columns.end(), kForecastColumns.begin(), kForecastColumns.end());
  return columns;
}

SheetRow SummaryForecastSheetRow(std::optional<uint32_t> level, std::string_view path,
                                 const analysis::Forecast& forecast) {
  SheetRow row = ForecastSheetRow(forecast);
  // Both cells go in front, as SummaryForecastColumns puts its two names first. A missing level
  // still takes up its cell, so the path stays second.
  row.cells.insert(row.cells.begin(), {level ? NumberCell(*level) : SheetCell(), TextCell(path)});
  return row;
}

std::vector<std::string_view> SummarySheetColumns(const analysis::SummaryTable& table) {
  std::vector<std::string_view> columns = {"level", "name",      "done_hours", "done_tasks",
                                           "total", "spent",     "remaining",  "percent_completed"};
  if (table.unit == analysis::HistoryUnit::None) return columns;
  // Labels are added as views, so the text behind them must outlive the returned list.
  for (const analysis::SummaryColumn& column : table.columns) columns.push_back(column.label);
  columns.push_back("average_hours");
  return columns;
}

SheetRow SummarySheetRow(const analysis::SummaryRow& summary, const analysis::SummaryTable& table,
                         const ReportContext& context) {
  std::string name;
  AppendUtf8(analysis::TaskName(summary.task), context.encoding, name);
  SheetRow row;
  row.outlineLevel = static_cast<uint8_t>(std::min(summary.level, kDeepestOutlineLevel));
  row.cells = {NumberCell(summary.level), TextCell(name)};
  AppendSummaryFigures(summary.done, analysis::SubtreeHoursOf(summary.figures), table, row.cells);
  return row;
}

SheetRow SummarySumRow(const analysis::SummaryTable& table) {
  SheetRow row;
  // The empty cell holds the level's place, so that "Sum" falls under the name.
  row.cells = {SheetCell(), TextCell("Sum")};
  AppendSummaryFigures(table.totalDone, table.totalFigures, table, row.cells);
  return row;
}

size_t ShownWidth(const SheetCell& cell) {
  switch (cell.kind) {
    case Kind::Empty: return 0;
    case Kind::Text: return LongestLine(cell.text);
    case Kind::DateTime: return sizeof "2026-09-15 14:30:00" - 1;
    case Kind::Date: return sizeof "2026-09-15" - 1;
    case Kind::Number: {
      // A sheet shows at most 15 significant digits.
      char text[32];
      // snprintf returns the length of the text it writes: 0.25 gives 4, and 0.1 + 0.2 is rounded
      // to 0.3 and gives 3. The longest result, with sign, point and exponent, is 22 characters
      // and fits the buffer.
      return static_cast<size_t>(std::snprintf(text, sizeof text, "%.15g", cell.number));
    }
  }
  return 0;
}

}  // namespace varnolt::report
