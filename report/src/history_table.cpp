#include "history_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "figure_text.h"
#include "report/output_writer.h"

namespace varnolt::report {

namespace {

// The widths of the period, tasks, hours and cumulative columns; a figure
// that is longer takes the room it needs.
constexpr size_t kPeriodWidth = 8;
constexpr size_t kTasksWidth = 6;
constexpr size_t kHoursWidth = 10;
constexpr size_t kCumulativeWidth = 12;
constexpr std::string_view kBeforeBar = "  ";
constexpr int64_t kFiguresWidth = kPeriodWidth + kTasksWidth + kHoursWidth + kCumulativeWidth + kBeforeBar.size();
// A bar wider than a wide screen shows nothing more, and a column count
// near its limit would otherwise write gigabytes of it.
constexpr int64_t kLongestBar = 200;

void AppendLeft(std::string_view text, size_t width, OutputWriter& out) {
  out.append(text);
  // The test keeps the unsigned difference from wrapping when the text is wider than its column.
  if (text.size() < width) out.appendRepeated(' ', width - text.size());
}

void AppendRight(std::string_view text, size_t width, OutputWriter& out) {
  if (text.size() < width) out.appendRepeated(' ', width - text.size());
  out.append(text);
}

void AppendFigure(double figure, size_t width, OutputWriter& out) {
  char text[kFigureTextMax];
  AppendRight(std::string_view(text, static_cast<size_t>(WriteFigure(figure, text) - text)), width, out);
}

void AppendCount(uint32_t count, size_t width, OutputWriter& out) {
  // The largest count, 4294967295, takes 10 characters.
  char text[16];
  AppendRight(std::string_view(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, count).ptr - text)),
              width, out);
}

// Keeps NaN, infinities, zero and negative hours out of the scale as well as out of the bars, so
// one odd row cannot flatten the others.
bool HasBar(double hours) { return std::isfinite(hours) && hours > 0; }

// The most hours of any period that gets a bar; 0 when none does.
double LongestBarHours(const std::vector<analysis::HistoryRow>& rows) {
  double most = 0;
  for (const analysis::HistoryRow& row : rows) {
    if (HasBar(row.hours)) most = std::max(most, row.hours);
  }
  return most;
}

size_t BarLength(double hours, double most, size_t room) {
  if (room == 0 || !HasBar(hours)) return 0;
  // With 80 columns the room is 42: beside a longest period of 40 hours, 10 hours give 10.5,
  // rounded to 11. A tenth of an hour rounds to 0 and is raised to 1.
  const auto length = static_cast<size_t>(std::lround(hours / most * static_cast<double>(room)));
  return std::clamp<size_t>(length, 1, room);
}

}  // namespace

void WriteHistoryTable(const std::vector<analysis::HistoryRow>& rows, analysis::HistoryUnit unit, int32_t columns,
                       OutputWriter& out) {
  out.endLine();
  AppendLeft(unit == analysis::HistoryUnit::Month ? "Month" : "Week", kPeriodWidth, out);
  AppendRight("Tasks", kTasksWidth, out);
  AppendRight("Hours", kHoursWidth, out);
  AppendRight("Cumulative", kCumulativeWidth, out);
  out.endLine();

  const size_t room = static_cast<size_t>(std::clamp<int64_t>(int64_t{columns} - kFiguresWidth, 0, kLongestBar));
  const double most = LongestBarHours(rows);
  for (const analysis::HistoryRow& row : rows) {
    AppendLeft(row.period, kPeriodWidth, out);
    AppendCount(row.tasks, kTasksWidth, out);
    AppendFigure(row.hours, kHoursWidth, out);
    AppendFigure(row.cumulativeHours, kCumulativeWidth, out);
    if (const size_t bar = BarLength(row.hours, most, room); bar > 0) {
      out.append(kBeforeBar);
      out.appendRepeated('#', bar);
    }
    out.endLine();
  }
}

}  // namespace varnolt::report
