#include "svg_chart.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "chart_axes.h"
#include "html_figures.h"
#include "report/output_writer.h"
#include "svg_markup.h"

namespace varnolt::report {
namespace {

// The drawing's own units; the page scales it to its width.
constexpr double kWidth = 900;
constexpr double kHeight = 340;
constexpr double kLeft = 64;
constexpr double kRight = kWidth - 20;
constexpr double kTop = 20;
constexpr double kBottom = kHeight - 52;
constexpr double kPointRadius = 3.5;
// Half the width of a date's label, "2026-09-07", at most, in the style
// sheet's font size for the chart.
constexpr double kHalfDateLabel = 38;
// Points closer together on average than this many units would make a
// blur of circles: the line alone is drawn, and the table tells the values.
constexpr double kLeastPointSpacing = 8;
// A bar narrower than this has no room for its figure above it.
constexpr double kLabelledBarWidth = 18;

void AppendNumber(double value, OutputWriter& out) { AppendSvgNumber(value, 1, out); }

void AppendAttribute(std::string_view name, double value, OutputWriter& out) {
  AppendSvgAttribute(name, value, 1, out);
}

void AppendLine(std::string_view className, double x1, double y1, double x2, double y2, OutputWriter& out) {
  out.append("<line");
  if (!className.empty()) {
    out.append(" class=\"");
    out.append(className);
    out.append("\"");
  }
  AppendAttribute("x1", x1, out);
  AppendAttribute("y1", y1, out);
  AppendAttribute("x2", x2, out);
  AppendAttribute("y2", y2, out);
  out.append("/>");
}

// Where instants and hours fall in the drawing.
class ChartScale {
 public:
  // Both spans are divisors below: chart.from must be before chart.to, and lowHours must differ
  // from highHours.
  ChartScale(const TimeChart& chart, double lowHours, double highHours)
      : from_(Milliseconds(chart.from)),
        span_(Milliseconds(chart.to) - from_),
        low_(lowHours),
        hoursSpan_(highHours - lowHours) {}

  // An instant halfway along the axis falls at 64 + 0.5 * 816 = 472.
  double x(const wxDateTime& instant) const {
    return kLeft + (Milliseconds(instant) - from_) / span_ * (kRight - kLeft);
  }
  // SVG counts y downwards, so more hours give a smaller y: on a scale from 0 to 40, 10 hours fall
  // at 288 - 0.25 * 268 = 221.
  double y(double hours) const { return kBottom - (hours - low_) / hoursSpan_ * (kBottom - kTop); }

 private:
  static double Milliseconds(const wxDateTime& instant) { return instant.GetValue().ToDouble(); }

  double from_, span_, low_, hoursSpan_;
};

// The lowest value starts at 0, so bars that are all positive still stand on a zero line within
// the range. A total of 40 with bars of 12 and 55 asks for ticks from 0 to 55.
std::vector<double> HourTicksOf(const TimeChart& chart) {
  double low = 0;
  double high = chart.total.value_or(0);
  for (const ChartBar& bar : chart.bars) {
    low = std::min(low, bar.hours);
    high = std::max(high, bar.hours);
  }
  for (const ChartPoint& point : chart.points) {
    low = std::min(low, point.hours);
    high = std::max(high, point.hours);
  }
  return HourTicks(low, high);
}

void WriteHourAxis(const std::vector<double>& ticks, const ChartScale& scale, OutputWriter& out) {
  out.append("<g class=\"grid\">");
  for (const double hours : ticks) AppendLine({}, kLeft, scale.y(hours), kRight, scale.y(hours), out);
  out.append("</g>");
  out.endLine();
  out.append("<g class=\"hour-axis\" text-anchor=\"end\">");
  for (const double hours : ticks) {
    out.append("<text");
    AppendAttribute("x", kLeft - 6, out);
    // The y of a text is its baseline; 4 units lower, the figure stands about level with its grid
    // line.
    AppendAttribute("y", scale.y(hours) + 4, out);
    out.append(">");
    AppendRoundedFigure(hours, out);
    out.append("</text>");
  }
  // The title is turned about its own middle, at x 16 and halfway up the plot area, and reads from
  // bottom to top.
  out.append("<text class=\"axis-title\" transform=\"translate(16 ");
  AppendNumber((kTop + kBottom) / 2, out);
  out.append(") rotate(-90)\" text-anchor=\"middle\">Hours</text></g>");
  out.endLine();
}

void WriteDateAxis(const TimeChart& chart, const ChartScale& scale, OutputWriter& out) {
  out.append("<g class=\"date-axis\" text-anchor=\"middle\">");
  AppendLine("axis", kLeft, kBottom, kRight, kBottom, out);
  double labelsEnd = 0;  // the right end of the last label written
  for (const DateTick& tick : DateTicks(chart.from, chart.to)) {
    const double x = scale.x(tick.at);
    AppendLine("axis", x, kBottom, x, kBottom + 5, out);
    // A label centred on a mark near the right edge would be cut off; moved
    // to end at its mark, it may run into the one before, and goes.
    const bool atTheEdge = x + kHalfDateLabel > kWidth;
    if (atTheEdge && x - 2 * kHalfDateLabel < labelsEnd) continue;
    labelsEnd = atTheEdge ? x : x + kHalfDateLabel;
    out.append(atTheEdge ? "<text text-anchor=\"end\"" : "<text");
    AppendAttribute("x", x, out);
    AppendAttribute("y", kBottom + 19, out);
    out.append(">");
    out.append(tick.label);
    out.append("</text>");
  }
  out.append("<text class=\"axis-title\"");
  AppendAttribute("x", (kLeft + kRight) / 2, out);
  AppendAttribute("y", kHeight - 8, out);
  out.append(">Completed on</text></g>");
  out.endLine();
}

void WriteBars(const TimeChart& chart, const ChartScale& scale, OutputWriter& out) {
  out.append("<g class=\"bars\">");
  out.endLine();
  for (const ChartBar& bar : chart.bars) {
    // A pixel's gap keeps neighbouring bars apart.
    const double left = scale.x(bar.from) + 0.5;
    // A bar from x 100 to 130 is drawn from 100.5 and 29 wide. One that spans only 1.2 would be
    // left with 0.2, so it gets 0.5 to stay visible.
    const double width = std::max(scale.x(bar.to) - scale.x(bar.from) - 1, 0.5);
    // A bar of negative hours hangs from the zero line, which is then its top. On a scale from -10
    // to 30, zero is at 221 and -5 at 254.5, so the bar starts at 221 and is 33.5 high.
    const double top = std::min(scale.y(bar.hours), scale.y(0));
    out.append("<rect");
    AppendAttribute("x", left, out);
    AppendAttribute("y", top, out);
    AppendAttribute("width", width, out);
    AppendAttribute("height", std::abs(scale.y(bar.hours) - scale.y(0)), out);
    out.append("><title>");
    out.append(bar.title);
    out.append("</title></rect>");
    // `top` is the zero line for a negative bar, so its figure stands above that line and not at
    // the bar's lower end.
    if (bar.hours != 0 && width >= kLabelledBarWidth) {
      out.append("<text text-anchor=\"middle\"");
      AppendAttribute("x", left + width / 2, out);
      AppendAttribute("y", top - 4, out);
      out.append(">");
      AppendRoundedFigure(bar.hours, out);
      out.append("</text>");
    }
    out.endLine();
  }
  out.append("</g>");
  out.endLine();
}

void WriteTotal(double total, const ChartScale& scale, OutputWriter& out) {
  AppendLine("goal", kLeft, scale.y(total), kRight, scale.y(total), out);
  out.append("<text class=\"goal-label\" text-anchor=\"end\"");
  AppendAttribute("x", kRight - 4, out);
  AppendAttribute("y", scale.y(total) - 6, out);
  out.append(">total ");
  AppendRoundedFigure(total, out);
  out.append(" h</text>");
  out.endLine();
}

// The line holds each value from its point to the next one: from 0 at the
// start of the axis to the last value at its end.
void WritePoints(const TimeChart& chart, const ChartScale& scale, OutputWriter& out) {
  out.append("<polyline class=\"steps\" points=\"");
  AppendNumber(kLeft, out);
  out.append(",");
  AppendNumber(scale.y(0), out);
  double previous = 0;
  for (const ChartPoint& point : chart.points) {
    for (const double hours : {previous, point.hours}) {
      out.append(" ");
      AppendNumber(scale.x(point.at), out);
      out.append(",");
      AppendNumber(scale.y(hours), out);
    }
    previous = point.hours;
  }
  out.append(" ");
  AppendNumber(kRight, out);
  out.append(",");
  AppendNumber(scale.y(previous), out);
  out.append("\"/>");
  out.endLine();
  if (static_cast<double>(chart.points.size()) * kLeastPointSpacing > kRight - kLeft) return;
  out.append("<g class=\"points\">");
  out.endLine();
  for (const ChartPoint& point : chart.points) {
    out.append("<circle");
    AppendAttribute("cx", scale.x(point.at), out);
    AppendAttribute("cy", scale.y(point.hours), out);
    AppendAttribute("r", kPointRadius, out);
    out.append("><title>");
    out.append(point.title);
    out.append("</title></circle>");
    out.endLine();
  }
  out.append("</g>");
  out.endLine();
}

}  // namespace

void WriteTimeChart(const TimeChart& chart, OutputWriter& out) {
  const std::vector<double> ticks = HourTicksOf(chart);
  const ChartScale scale(chart, ticks.front(), ticks.back());
  // The frame scrolls sideways where the page is too narrow for the
  // chart's text to be read at the size the chart would shrink to.
  out.append("<div class=\"plot-frame\"><svg class=\"plot\" viewBox=\"0 0 ");
  AppendNumber(kWidth, out);
  out.append(" ");
  AppendNumber(kHeight, out);
  out.append("\" role=\"img\" aria-label=\"");
  out.append(chart.title);
  out.append("\"><title>");
  out.append(chart.title);
  out.append("</title>");
  out.endLine();
  WriteHourAxis(ticks, scale, out);
  WriteDateAxis(chart, scale, out);
  if (!chart.bars.empty()) WriteBars(chart, scale, out);
  if (chart.total) WriteTotal(*chart.total, scale, out);
  if (!chart.points.empty()) WritePoints(chart, scale, out);
  out.append("</svg></div>");
  out.endLine();
}

}  // namespace varnolt::report
