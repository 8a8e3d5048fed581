#include "completion_charts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/calendar_day.h"
#include "analysis/history.h"
#include "analysis/local_time.h"
#include "analysis/subtree_hours.h"
#include "analysis/task_completions.h"
#include "chart_axes.h"
#include "html_figures.h"
#include "iso_local_time.h"
#include "report/output_writer.h"
#include "svg_chart.h"

namespace varnolt::report {
namespace {

using analysis::CalendarUnit;
using analysis::HistoryUnit;
using analysis::TaskCompletion;

// Beyond this time between the first and the last completion, weeks would
// give bars too thin to read.
constexpr double kLongestWeeklySpanDays = 183;

// A stretch of time on a chart and the work done in it: a row of its table.
struct WorkRow {
  std::string name;  // "2026-09-15", "2026-W38" or "2026-09"
  wxDateTime from, to;
  wxDateTime doneAt;  // where the running sum takes this row's hours
  uint32_t tasks = 0;
  double hours = 0;
  double done = 0;  // the hours of this row and of every one before it
};

std::string Count(uint32_t count) {
  char text[12];
  return std::string(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, count).ptr - text));
}

std::string WorkText(double hours, uint32_t tasks) {
  return RoundedFigure(hours) + " h in " + Count(tasks) + (tasks == 1 ? " task" : " tasks");
}

uint32_t TasksIn(const std::vector<WorkRow>& rows) {
  uint32_t tasks = 0;
  for (const WorkRow& row : rows) tasks += row.tasks;
  return tasks;
}

// The hours of the whole report: those of its top task, or the sums over
// every top task.
std::optional<double> TotalHours(const analysis::ReportedTops& tops) {
  if (tops.totals) return tops.totals->total;
  if (tops.entries.empty()) return std::nullopt;
  return analysis::SubtreeHoursOf(tops.entries.front().figures).total;
}

// The burn-up counts every task of the trees, as the head's figures do; the
// other charts the tasks shown, as a history does.
std::vector<TaskCompletion> CompletionsToDraw(const ReportContext& context, const analysis::ReportedTops& tops) {
  const bool wholeTrees = !context.flat && context.history == HistoryUnit::None;
  const analysis::TaskFilter filter = wholeTrees ? analysis::TaskFilter{} : ShownTasks(context);
  analysis::LocalTimeConverter converter;
  std::vector<TaskCompletion> completions;
  for (const analysis::OutlineEntry& top : tops.entries) {
    std::vector<TaskCompletion> read = analysis::CompletionsOf(top.task, filter, converter);
    completions.insert(completions.end(), read.begin(), read.end());
  }
  return completions;
}

// One row a local day that has a completion, the completions in time order.
std::vector<WorkRow> DaysOf(const std::vector<TaskCompletion>& completions) {
  analysis::LocalTimeConverter converter;
  std::vector<WorkRow> rows;
  int64_t day = 0;
  double done = 0;
  for (const TaskCompletion& completion : completions) {
    const int64_t dayOf = analysis::LocalDayNumberAt(completion.at);
    if (rows.empty() || dayOf != day) {
      day = dayOf;
      WorkRow row;
      row.name = IsoLocalTime(completion.at).date();
      row.from = analysis::LocalMidnightOf(day, converter);
      row.to = analysis::LocalMidnightOf(day + 1, converter);
      rows.push_back(std::move(row));
    }
    WorkRow& row = rows.back();
    done += completion.hours;
    row.doneAt = completion.at;
    ++row.tasks;
    row.hours += completion.hours;
    row.done = done;
  }
  return rows;
}

// The rows of a history of the completions by `unit`, as the tables of the
// other formats have them.
std::vector<WorkRow> PeriodsOf(const std::vector<TaskCompletion>& completions, HistoryUnit unit) {
  analysis::HistoryTally tally(unit);
  for (const TaskCompletion& completion : completions) tally.add(completion.at, completion.hours);
  const CalendarUnit calendarUnit = unit == HistoryUnit::Week ? CalendarUnit::Week : CalendarUnit::Month;
  analysis::LocalTimeConverter converter;
  std::vector<WorkRow> rows;
  for (analysis::HistoryRow& period : tally.rows()) {
    const wxDateTime end = analysis::AdvanceLocal(period.firstDay, calendarUnit, 1, converter);
    rows.push_back({std::move(period.period), period.firstDay, end, end, period.tasks, period.hours,
                    period.cumulativeHours});
  }
  return rows;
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

void OpenSection(std::string_view heading, OutputWriter& out) {
  out.append("<section class=\"chart\">\n<h2>");
  out.append(heading);
  out.append("</h2>");
  out.endLine();
}

void CloseSection(OutputWriter& out) {
  out.append("</section>");
  out.endLine();
}

void WriteEmpty(std::string_view heading, std::string_view message, OutputWriter& out) {
  OpenSection(heading, out);
  out.append("<p class=\"empty\">");
  out.append(message);
  out.append("</p>");
  out.endLine();
  CloseSection(out);
}

void WriteFigure(const TimeChart& chart, const std::string& caption, OutputWriter& out) {
  if (!IsDrawable(chart)) {
    out.append("<p class=\"empty\">Some of the hours are too large to draw.</p>");
    out.endLine();
    return;
  }
  out.append("<figure>");
  out.endLine();
  WriteTimeChart(chart, out);
  out.append("<figcaption>");
  out.append(caption);
  out.append("</figcaption>\n</figure>");
  out.endLine();
}

void AppendCell(std::string_view tag, std::string_view text, OutputWriter& out) {
  out.append("<");
  out.append(tag);
  out.append(">");
  out.append(text);
  out.append("</");
  out.append(tag);
  out.append(">");
}

void AppendFigureCell(double figure, OutputWriter& out) {
  out.append("<td>");
  WriteHtmlFigure(figure, out);
  out.append("</td>");
}

// What the charts above it draw, as figures that need no pointer to be read.
void WriteTable(std::string_view rowName, const std::vector<WorkRow>& rows, OutputWriter& out) {
  out.append("<details class=\"figures-table\"><summary>The charted figures</summary>\n<table>\n<thead><tr>");
  for (const std::string_view column : {rowName, std::string_view("Tasks"), std::string_view("Hours"),
                                        std::string_view("Done in all")}) {
    out.append("<th scope=\"col\">");
    out.append(column);
    out.append("</th>");
  }
  out.append("</tr></thead>\n<tbody>");
  out.endLine();
  for (const WorkRow& row : rows) {
    out.append("<tr><th scope=\"row\">");
    out.append(row.name);
    out.append("</th>");
    AppendCell("td", Count(row.tasks), out);
    AppendFigureCell(row.hours, out);
    AppendFigureCell(row.done, out);
    out.append("</tr>");
    out.endLine();
  }
  out.append("</tbody>\n</table>\n</details>");
  out.endLine();
}

TimeChart BarsOf(const std::vector<WorkRow>& rows, std::string title) {
  TimeChart chart;
  chart.from = rows.front().from;
  chart.to = rows.back().to;
  chart.title = std::move(title);
  for (const WorkRow& row : rows)
    chart.bars.push_back({row.from, row.to, row.hours, row.name + ": " + WorkText(row.hours, row.tasks)});
  return chart;
}

TimeChart RunningSumOf(const std::vector<WorkRow>& rows, std::string title, std::optional<double> total) {
  TimeChart chart;
  chart.from = rows.front().from;
  chart.to = rows.back().to;
  chart.title = std::move(title);
  chart.total = total;
  for (const WorkRow& row : rows) {
    chart.points.push_back({row.doneAt, row.done,
                            row.name + ": " + WorkText(row.hours, row.tasks) + "; " + RoundedFigure(row.done) +
                                " h done in all"});
  }
  return chart;
}

std::string OfTheTotal(const std::optional<double>& total) {
  return total ? ", of " + RoundedFigure(*total) + " h in all (the dashed line)" : "";
}

// The burn-up of the indented report, from the first completion's day to
// the end of the last one's.
void WriteBurnUp(const analysis::ReportedTops& tops, const std::vector<TaskCompletion>& completions,
                 OutputWriter& out) {
  const std::string_view heading = "Burn-up";
  if (completions.empty()) return WriteEmpty(heading, "No task is completed yet.", out);
  const std::vector<WorkRow> days = DaysOf(completions);
  const std::optional<double> total = TotalHours(tops);
  OpenSection(heading, out);
  WriteFigure(RunningSumOf(days, "Hours of completed tasks over time", total),
              "The own hours of every completed task, added up day by day: " +
                  WorkText(days.back().done, TasksIn(days)) + OfTheTotal(total) + ".",
              out);
  WriteTable("Day", days, out);
  CloseSection(out);
}

// The weeks of the flat report, or its months when its completions are far
// apart.
void WritePeriodBars(const std::vector<TaskCompletion>& completions, OutputWriter& out) {
  if (completions.empty()) return WriteEmpty("Hours completed", "No task was completed in the period.", out);
  const bool weeks = DaysBetween(completions.front().at, completions.back().at) <= kLongestWeeklySpanDays;
  const std::vector<WorkRow> rows = PeriodsOf(completions, weeks ? HistoryUnit::Week : HistoryUnit::Month);
  const std::string heading = weeks ? "Hours completed each week" : "Hours completed each month";
  OpenSection(heading, out);
  WriteFigure(BarsOf(rows, heading),
              std::string("The own hours of the tasks completed in each ") + (weeks ? "week" : "month") +
                  ", from the first to the last that has one" + (weeks ? " (ISO weeks, Monday to Sunday)" : "") +
                  ": " + WorkText(rows.back().done, TasksIn(rows)) + ".",
              out);
  WriteTable(weeks ? "Week" : "Month", rows, out);
  CloseSection(out);
}

// The rows of a history as bars, and their running sum on an axis of its
// own, which the indented report sets against its total.
void WriteHistory(const ReportContext& context, const analysis::ReportedTops& tops,
                  const std::vector<TaskCompletion>& completions, OutputWriter& out) {
  const bool weeks = context.history == HistoryUnit::Week;
  const std::string unit = weeks ? "week" : "month";
  const std::string heading = "Hours completed each " + unit;
  const std::vector<WorkRow> rows = PeriodsOf(completions, context.history);
  if (rows.empty()) return WriteEmpty(heading, "No task was completed.", out);
  const std::optional<double> total = context.flat ? std::nullopt : TotalHours(tops);
  OpenSection(heading, out);
  WriteFigure(BarsOf(rows, heading),
              "The own hours of the tasks completed in each " + unit + ": " +
                  WorkText(rows.back().done, TasksIn(rows)) + ".",
              out);
  WriteFigure(RunningSumOf(rows, "Hours completed up to the end of each " + unit, total),
              "Their running sum, at the end of each " + unit + OfTheTotal(total) + ".", out);
  WriteTable(weeks ? "Week" : "Month", rows, out);
  CloseSection(out);
}

}  // namespace

void WriteCompletionCharts(const ReportContext& context, const analysis::ReportedTops& tops, OutputWriter& out) {
  std::vector<TaskCompletion> completions = CompletionsToDraw(context, tops);
  if (context.history != HistoryUnit::None) return WriteHistory(context, tops, completions, out);
  // Tasks completed at the same instant stay in the order of the document.
  std::stable_sort(completions.begin(), completions.end(),
                   [](const TaskCompletion& a, const TaskCompletion& b) { return a.at < b.at; });
  if (context.flat) return WritePeriodBars(completions, out);
  WriteBurnUp(tops, completions, out);
}

}  // namespace varnolt::report
