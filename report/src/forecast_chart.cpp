/*
 * Writes the forecast's section of the HTML page, with an inline SVG drawing where one can be
 * made. The entry point settles the total hours and tests whether the days the plot needs are
 * there; only then are the figure and its drawing written. The plot rebuilds the hours done
 * backwards from the as-of day, sets up one scale from days and hours to drawing units, and passes
 * its data points through that scale. The caption comes last and takes its tags from the same
 * test, so that figure and figcaption open and close together.
 */
#include "forecast_chart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "analysis/calendar_day.h"
#include "analysis/subtree_hours.h"
#include "forecast_text.h"
#include "html_figures.h"
#include "report/output_writer.h"
#include "svg_markup.h"

namespace varnolt::report {
namespace {

using analysis::Forecast;

// The drawing's own units, as the page's other charts have them.
constexpr double kWidth = 900;
constexpr double kHeight = 340;
constexpr double kLeft = 64;
constexpr double kRight = kWidth - 20;
constexpr double kTop = 64;
constexpr double kBottom = kHeight - 40;
// The labels of the days stand in rows above the plot, one a day, so that
// days a week apart do not write over each other.
constexpr double kLabelRow = 13;

void AppendNumber(double value, OutputWriter& out) { AppendSvgNumber(value, 1, out); }

void AppendAttribute(std::string_view name, double value, OutputWriter& out) {
  AppendSvgAttribute(name, value, 1, out);
}

void AppendLine(std::string_view style, double x1, double y1, double x2, double y2, OutputWriter& out) {
  out.append("<line style=\"");
  out.append(style);
  out.append("\"");
  AppendAttribute("x1", x1, out);
  AppendAttribute("y1", y1, out);
  AppendAttribute("x2", x2, out);
  AppendAttribute("y2", y2, out);
  out.append("/>");
  out.endLine();
}

// The text goes out as it stands, so a caller must not pass characters that are markup.
void AppendLabel(std::string_view anchor, double x, double y, std::string_view text, OutputWriter& out) {
  out.append("<text text-anchor=\"");
  out.append(anchor);
  out.append("\"");
  AppendAttribute("x", x, out);
  AppendAttribute("y", y, out);
  out.append(">");
  out.append(text);
  out.append("</text>");
  out.endLine();
}

// Totals that were reported win; without them the first entry's subtree stands for the whole, and
// no entries at all give 0.
double TotalHoursOf(const analysis::ReportedTops& tops) {
  if (tops.totals) return tops.totals->total;
  if (tops.entries.empty()) return 0;
  return analysis::SubtreeHoursOf(tops.entries.front().figures).total;
}

// Days on the time axis, hours up the side; a day's number stands for its
// start, so the end of day d is at d + 1.
class ForecastScale {
 public:
  // The span of days and the span of hours are divisors below, so neither may be zero; WritePlot
  // picks its bounds with that in mind.
  ForecastScale(double firstDay, double lastDay, double lowHours, double highHours)
      : first_(firstDay), days_(lastDay - firstDay), low_(lowHours), hours_(highHours - lowHours) {}
  // From day 0 to day 40, day 10 lies at 64 + 10 / 40 * 816 = 268.
  double x(double day) const { return kLeft + (day - first_) / days_ * (kRight - kLeft); }
  // SVG's y grows downwards, hence the subtraction: with 0 to 200 hours, 50 hours lie at 300 -
  // 0.25 * 236 = 241.
  double y(double hours) const { return kBottom - (hours - low_) / hours_ * (kBottom - kTop); }

 private:
  double first_, days_, low_, hours_;
};

// The hours done by the start of each pace week, then by the end of the
// as-of day.
std::vector<double> DoneByWeek(const Forecast& forecast, double doneOnAsOf) {
  // Works back from the known end: with 100 hours done, 4 of them in the as-of week, and pace
  // weeks of 10, 20 and 30, it starts at 36 and gives 36, 46, 66, 96, 100. That is two values more
  // than there are weeks.
  double before = doneOnAsOf - forecast.hoursOfAsOfWeek;
  for (const analysis::PaceWeek& week : forecast.weeks) before -= week.hours;
  std::vector<double> done{before};
  for (const analysis::PaceWeek& week : forecast.weeks) done.push_back(done.back() + week.hours);
  done.push_back(doneOnAsOf);
  return done;
}

// The caption names the count of runs as a reader writes it.
static_assert(analysis::kForecastRuns == 10000);

void WriteCaption(const Forecast& forecast, bool withChart, OutputWriter& out) {
  out.append(withChart ? "<figcaption>" : "<p>");
  // The words "half" and "95 %" are fixed text, while the band is drawn from the first and last of
  // the odds days; a change to kForecastOdds must be carried over here by hand.
  if (withChart) {
    out.append("The solid line is the hours done, week by week; the dotted one goes on from the end of this week at "
               "the mean pace of those weeks. In the shaded band lie the days by which between half and 95 % of "
               "10,000 runs were done, each run drawing the past weeks again at random until the remaining hours "
               "are covered. ");
  }
  out.append("Forecast as of ");
  out.append(ForecastDayText(forecast.asOfDay));
  out.append(": ");
  out.append(ForecastSentence(forecast));
  out.append(".");
  out.append(withChart ? "</figcaption>" : "</p>");
  out.endLine();
}

struct LabelledDay {
  int64_t day;
  std::string text;
};

// Dereferences the pace day and the odds days and takes the first pace week unasked, so the days
// must be present and the weeks not empty.
void WritePlot(const Forecast& forecast, double total, OutputWriter& out) {
  const double doneOnAsOf = total - forecast.remaining;
  const std::vector<double> done = DoneByWeek(forecast, doneOnAsOf);
  const int64_t firstDay = forecast.weeks.front().firstDay;
  const int64_t asOfWeekEnd = analysis::FirstDayOf(forecast.asOfDay, analysis::CalendarUnit::Week) + 7;
  std::vector<LabelledDay> days{{*forecast.paceDay, "at the pace " + ForecastDayText(forecast.paceDay)}};
  for (size_t odds = 0; odds < analysis::kForecastOdds.size(); ++odds) {
    days.push_back({*forecast.oddsDays[odds], std::to_string(analysis::kForecastOdds[odds]) + " % " +
                                                   ForecastDayText(forecast.oddsDays[odds])});
  }
  // The end of the latest day is at day + 1, so adding 8 leaves a week free at the right edge.
  // Taking only the last of the odds days relies on their rising order.
  const double lastDay = static_cast<double>(std::max(*forecast.paceDay, *forecast.oddsDays.back()) + 8);
  // The count worked back can start below zero, and the axis then reaches down to it. The upper
  // bound is at least low + 1, so that a total of 0 does not make the span of hours zero.
  const double low = std::min(0.0, *std::min_element(done.begin(), done.end()));
  const ForecastScale scale(static_cast<double>(firstDay), lastDay, low, std::max(total, low + 1));

  out.append("<svg class=\"plot\" viewBox=\"0 0 ");
  AppendNumber(kWidth, out);
  out.append(" ");
  AppendNumber(kHeight, out);
  out.append("\" role=\"img\" aria-label=\"Forecast of the remaining hours\"><title>Forecast of the remaining "
             "hours</title>");
  out.endLine();
  // The band is written first because SVG paints in document order, which keeps the lines and
  // labels on top of it.
  const double bandFrom = scale.x(static_cast<double>(*forecast.oddsDays.front() + 1));
  const double bandTo = scale.x(static_cast<double>(*forecast.oddsDays.back() + 1));
  out.append("<rect style=\"fill: var(--bar); fill-opacity: .2\"");
  AppendAttribute("x", bandFrom, out);
  AppendAttribute("y", kTop, out);
  // When the first and last odds fall on the same day the difference is 0, and one unit keeps the
  // band visible.
  AppendAttribute("width", std::max(bandTo - bandFrom, 1.0), out);
  AppendAttribute("height", kBottom - kTop, out);
  out.append("/>");
  out.endLine();
  AppendLine("stroke: var(--muted)", kLeft, kTop, kLeft, kBottom, out);
  AppendLine("stroke: var(--muted)", kLeft, kBottom, kRight, kBottom, out);
  AppendLine("stroke: var(--goal); stroke-width: 1.5; stroke-dasharray: 6 4", kLeft, scale.y(total), kRight,
             scale.y(total), out);
  AppendLabel("start", kLeft + 4, scale.y(total) - 4, "total " + RoundedFigure(total) + " h", out);
  AppendLabel("end", kLeft - 6, scale.y(low) + 4, RoundedFigure(low) + " h", out);
  AppendLabel("start", kLeft, kBottom + 18, ForecastDayText(firstDay), out);
  AppendLabel("middle", scale.x(static_cast<double>(forecast.asOfDay + 1)), kBottom + 18,
              "as of " + ForecastDayText(forecast.asOfDay), out);

  out.append("<polyline style=\"fill: none; stroke: var(--line); stroke-width: 2\" points=\"");
  for (size_t week = 0; week < done.size(); ++week) {
    // The points are a week apart from the first pace week on, and only the last stands at the end
    // of the as-of day. With three weeks they lie at firstDay, + 7, + 14, + 21 and asOfDay + 1.
    const double day = week < done.size() - 1 ? static_cast<double>(firstDay + 7 * static_cast<int64_t>(week))
                                              : static_cast<double>(forecast.asOfDay + 1);
    if (week > 0) out.append(" ");
    AppendNumber(scale.x(day), out);
    out.append(",");
    AppendNumber(scale.y(done[week]), out);
  }
  out.append("\"/>");
  out.endLine();
  // Starts at the end of the as-of week but at the height of the hours done by the as-of day, so
  // the two lines leave a level gap when that day falls within the week.
  AppendLine("stroke: var(--line); stroke-width: 2; stroke-dasharray: 2 4", scale.x(static_cast<double>(asOfWeekEnd)),
             scale.y(doneOnAsOf), scale.x(static_cast<double>(*forecast.paceDay + 1)), scale.y(total), out);

  for (size_t index = 0; index < days.size(); ++index) {
    const double x = scale.x(static_cast<double>(days[index].day + 1));
    // The last label gets the row nearest the plot and earlier ones go up by 13 each: four labels
    // stand at 19, 32, 45 and 58, which the 64 units of kTop have room for.
    const double labelY = kTop - 6 - kLabelRow * static_cast<double>(days.size() - 1 - index);
    AppendLine("stroke: var(--muted); stroke-dasharray: 1 3", x, labelY + 3, x, kBottom, out);
    // Right of the middle the text runs leftwards from its day, so that a late day's label does
    // not leave the drawing.
    AppendLabel(x > kWidth / 2 ? "end" : "start", x, labelY, days[index].text, out);
  }
  out.append("</svg>");
  out.endLine();
}

}  // namespace

void WriteForecastChart(const Forecast& forecast, const analysis::ReportedTops& tops, OutputWriter& out) {
  out.append("<section class=\"chart\">\n<h2>Forecast</h2>");
  out.endLine();
  const double total = TotalHoursOf(tops);
  // A total that is not finite would end up in the coordinates, so it too leaves the section with
  // the sentence alone.
  const bool drawable = forecast.state == analysis::ForecastState::Dated && forecast.paceDay &&
                        std::all_of(forecast.oddsDays.begin(), forecast.oddsDays.end(),
                                    [](const std::optional<int64_t>& day) { return day.has_value(); }) &&
                        std::isfinite(total);
  if (drawable) {
    out.append("<figure>");
    out.endLine();
    WritePlot(forecast, total, out);
  }
  WriteCaption(forecast, drawable, out);
  out.append(drawable ? "</figure>\n</section>" : "</section>");
  out.endLine();
}

}  // namespace varnolt::report
