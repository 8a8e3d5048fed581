#include "completion_charts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "analysis/calendar_day.h"
#include "analysis/local_time.h"
#include "analysis/subtree_hours.h"
#include "chart_axes.h"
#include "html_figures.h"
#include "iso_local_time.h"
#include "report/output_writer.h"
#include "svg_chart.h"

namespace varnolt::report {
namespace {

using analysis::CalendarUnit;

// Beyond these lengths of a period, weeks and then months would give bars
// too thin to read.
constexpr double kLongestWeeklyPeriodDays = 183;
constexpr double kLongestMonthlyPeriodDays = 3653;

std::string Count(uint32_t count) {
  char text[12];
  return std::string(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, count).ptr - text));
}

std::string WorkText(double hours, uint32_t tasks) {
  return RoundedFigure(hours) + " h in " + Count(tasks) + (tasks == 1 ? " task" : " tasks");
}

// The hours of the whole report: those of its top task, or the sums over
// every top task.
std::optional<double> TotalHours(const analysis::ReportedTops& tops) {
  if (tops.totals) return tops.totals->total;
  if (tops.entries.empty()) return std::nullopt;
  return analysis::SubtreeHoursOf(tops.entries.front().figures).total;
}

// A value that is not finite, or a range of them too wide for a double, has
// no place on an axis.
bool IsDrawable(const TimeChart& chart) {
  double low = 0;
  double high = 0;
  const auto take = [&](double hours) {
    low = std::fmin(low, hours);
    high = std::fmax(high, hours);
    return std::isfinite(hours);
  };
  bool finite = !chart.total || take(*chart.total);
  for (const ChartBar& bar : chart.bars) finite = take(bar.hours) && finite;
  for (const ChartPoint& point : chart.points) finite = take(point.hours) && finite;
  return finite && std::isfinite(high - low);
}

void WriteHeading(std::string_view heading, OutputWriter& out) {
  out.append("<section class=\"chart\">\n<h2>");
  out.append(heading);
  out.append("</h2>");
  out.endLine();
}

void WriteEmpty(std::string_view heading, std::string_view message, OutputWriter& out) {
  WriteHeading(heading, out);
  out.append("<p class=\"empty\">");
  out.append(message);
  out.append("</p>\n</section>");
  out.endLine();
}

void WriteChart(std::string_view heading, const TimeChart& chart, const std::string& caption, OutputWriter& out) {
  if (!IsDrawable(chart)) return WriteEmpty(heading, "Some of the hours are too large to draw.", out);
  WriteHeading(heading, out);
  out.append("<figure>");
  out.endLine();
  WriteTimeChart(chart, out);
  out.append("<figcaption>");
  out.append(caption);
  out.append("</figcaption>\n</figure>\n</section>");
  out.endLine();
}

// The burn-up of the indented report, from the first completion's day to
// the end of the last one's.
// The completions' titles move into the chart's points.
void WriteBurnUp(const analysis::ReportedTops& tops, std::vector<Completion>& completions, OutputWriter& out) {
  const std::string_view heading = "Burn-up";
  if (completions.empty()) return WriteEmpty(heading, "No task is completed yet.", out);
  analysis::LocalTimeConverter converter;
  TimeChart chart;
  chart.from = analysis::StartOfLocal(completions.front().at, CalendarUnit::Day, converter);
  chart.to = analysis::AdvanceLocal(completions.back().at, CalendarUnit::Day, 1, converter);
  chart.title = "Hours of completed tasks over time";
  chart.total = TotalHours(tops);
  double done = 0;
  for (Completion& completion : completions) {
    done += completion.hours;
    chart.points.push_back(
        {completion.at, done, std::move(completion.title) + "; " + RoundedFigure(done) + " h done in all"});
  }
  std::string caption = "The own hours of each completed task, added up at the moment it was completed: " +
                        WorkText(done, static_cast<uint32_t>(completions.size()));
  if (chart.total) caption += ", of " + RoundedFigure(*chart.total) + " h in all (the dashed line)";
  WriteChart(heading, chart, caption + ".", out);
}

// The period of the flat report: its bounds where it has them, the first
// or last completion where it is open.
void PeriodBounds(const ReportContext& context, const std::vector<Completion>& completions,
                  analysis::LocalTimeConverter& converter, wxDateTime& from, wxDateTime& to) {
  from = context.startDate.IsValid() ? context.startDate : completions.front().at;
  to = completions.back().at;
  if (context.endDate.IsValid()) {
    // An inclusive end takes in the whole of its day.
    to = context.boundsInclusive ? analysis::AdvanceLocal(context.endDate, CalendarUnit::Day, 1, converter)
                                 : context.endDate;
  }
}

CalendarUnit BarUnitFor(double days) {
  if (days > kLongestMonthlyPeriodDays) return CalendarUnit::Year;
  return days > kLongestWeeklyPeriodDays ? CalendarUnit::Month : CalendarUnit::Week;
}

std::string PeriodName(const wxDateTime& start, CalendarUnit unit) {
  std::string date(IsoLocalTime(start).date());
  if (unit == CalendarUnit::Week) return "week of " + date;
  // The date ends in "-mm-dd".
  date.resize(date.size() - (unit == CalendarUnit::Month ? 3 : 6));
  return date;
}

std::string_view UnitName(CalendarUnit unit) {
  switch (unit) {
    case CalendarUnit::Day: return "day";
    case CalendarUnit::Week: return "week";
    case CalendarUnit::Month: return "month";
    case CalendarUnit::Year: return "year";
  }
  return {};
}

// A bar for every week, month or year that the period touches, empty ones
// included; the completions are in time order.
void WritePeriodBars(const ReportContext& context, const std::vector<Completion>& completions, OutputWriter& out) {
  if (completions.empty()) return WriteEmpty("Hours completed", "No task was completed in the period.", out);
  analysis::LocalTimeConverter converter;
  wxDateTime from, to;
  PeriodBounds(context, completions, converter, from, to);
  const CalendarUnit unit = BarUnitFor(DaysBetween(from, to));
  TimeChart chart;
  chart.title = "Hours completed each " + std::string(UnitName(unit));
  chart.from = analysis::StartOfLocal(from, unit, converter);
  auto next = completions.begin();
  double hours = 0;
  for (wxDateTime start = chart.from; start < to || start == chart.from;) {
    const wxDateTime end = analysis::AdvanceLocal(start, unit, 1, converter);
    ChartBar bar{start, end, 0, {}};
    uint32_t tasks = 0;
    for (; next != completions.end() && next->at < end; ++next, ++tasks) bar.hours += next->hours;
    bar.title = PeriodName(start, unit) + ": " + WorkText(bar.hours, tasks);
    hours += bar.hours;
    chart.bars.push_back(std::move(bar));
    start = end;
    chart.to = end;
  }
  const std::string caption = "The own hours of the tasks completed in each " + std::string(UnitName(unit)) +
                              " of the period" + (unit == CalendarUnit::Week ? " (Monday to Sunday)" : "") + ": " +
                              WorkText(hours, static_cast<uint32_t>(completions.size())) + ".";
  WriteChart(chart.title, chart, caption, out);
}

// The rows of a history as bars, and their running sum, which the indented
// report sets against its total.
void WriteHistory(const ReportContext& context, const analysis::ReportedTops& tops,
                  const std::vector<analysis::HistoryRow>& history, OutputWriter& out) {
  const CalendarUnit unit = context.history == analysis::HistoryUnit::Week ? CalendarUnit::Week : CalendarUnit::Month;
  const std::string heading = "Hours completed each " + std::string(UnitName(unit));
  if (history.empty()) return WriteEmpty(heading, "No task was completed.", out);
  analysis::LocalTimeConverter converter;
  TimeChart chart;
  chart.title = heading;
  chart.from = history.front().firstDay;
  if (!context.flat) chart.total = TotalHours(tops);
  uint32_t tasks = 0;
  for (const analysis::HistoryRow& row : history) {
    const wxDateTime end = analysis::AdvanceLocal(row.firstDay, unit, 1, converter);
    chart.bars.push_back({row.firstDay, end, row.hours, row.period + ": " + WorkText(row.hours, row.tasks)});
    chart.points.push_back(
        {end, row.cumulativeHours, row.period + ": " + RoundedFigure(row.cumulativeHours) + " h done in all"});
    tasks += row.tasks;
    chart.to = end;
  }
  std::string caption =
      "The own hours of the tasks completed in each " + std::string(UnitName(unit)) +
      " (the bars) and their running sum (the line): " + WorkText(history.back().cumulativeHours, tasks);
  if (chart.total) caption += ", of " + RoundedFigure(*chart.total) + " h in all (the dashed line)";
  WriteChart(heading, chart, caption + ".", out);
}

}  // namespace

void WriteCompletionCharts(const ReportContext& context, const analysis::ReportedTops& tops,
                           std::vector<Completion> completions, const std::vector<analysis::HistoryRow>& history,
                           OutputWriter& out) {
  if (context.history != analysis::HistoryUnit::None) return WriteHistory(context, tops, history, out);
  // Tasks completed at the same instant stay in the order of the report.
  std::stable_sort(completions.begin(), completions.end(),
                   [](const Completion& a, const Completion& b) { return a.at < b.at; });
  if (context.flat) return WritePeriodBars(context, completions, out);
  WriteBurnUp(tops, completions, out);
}

}  // namespace varnolt::report
