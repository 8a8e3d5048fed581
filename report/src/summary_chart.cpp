/*
 * Draws hours per period as an SVG chart of stacked bars, one column a label and one coloured part
 * a series. The highest column fixes the hour ticks, and the last tick fixes the scale that grid
 * and bars share. SVG paints in document order, so the grid is written first, the bars over it,
 * and the base line after the bars. Each series must hold at least as many hours as there are
 * labels, since they are read by index without a check.
 */
#include "summary_chart.h"

#include <algorithm>
#include <string_view>

#include "chart_axes.h"
#include "html_figures.h"
#include "report/output_writer.h"
#include "svg_markup.h"
#include "value_text.h"

namespace varnolt::report {
namespace {

// The drawing's own units; the page scales it to its width.
constexpr double kWidth = 900;
constexpr double kLeft = 64;
constexpr double kRight = kWidth - 20;
constexpr double kTop = 20;
constexpr double kPlotHeight = 260;
constexpr double kBottom = kTop + kPlotHeight;
// At 338 the legend starts below the column labels at 298 and the axis title at 322; moving one of
// these means checking the others.
constexpr double kLegendTop = kBottom + 58;
constexpr double kLegendLine = 20;
// Column labels closer than this overlap: only every so many are written.
constexpr double kLabelRoom = 64;
// The series take these classes in turn; the page's style gives each a
// colour that reads on light and dark screens and in print.
constexpr size_t kSeriesClasses = 8;

void AppendNumber(double value, OutputWriter& out) { AppendSvgNumber(value, 2, out); }

void AppendAttribute(std::string_view name, double value, OutputWriter& out) {
  AppendSvgAttribute(name, value, 2, out);
}

// Bars are stacked, so the sum of a column counts, not its largest part: series of 3, 4 and 5, 1
// hours give columns of 8 and 5, and the result is 8.
double HighestColumn(const std::vector<StackedSeries>& series, size_t columns) {
  double highest = 0;
  for (size_t column = 0; column < columns; ++column) {
    double sum = 0;
    for (const StackedSeries& one : series) sum += one.hours[column];
    highest = std::max(highest, sum);
  }
  return highest;
}

void WriteHoursAxis(const std::vector<double>& ticks, double top, OutputWriter& out) {
  out.append("<g class=\"grid\">");
  for (const double tick : ticks) {
    // SVG's y grows downwards, so hours are taken off the bottom: tick 0 lies at 280 and the last
    // tick at 20.
    const double y = kBottom - tick / top * kPlotHeight;
    out.append("<line");
    AppendAttribute("x1", kLeft, out);
    AppendAttribute("y1", y, out);
    AppendAttribute("x2", kRight, out);
    AppendAttribute("y2", y, out);
    out.append("/><text text-anchor=\"end\"");
    AppendAttribute("x", kLeft - 6, out);
    AppendAttribute("y", y + 4, out);
    out.append(">");
    AppendRoundedFigure(tick, out);
    out.append("</text>");
  }
  out.append("</g><text class=\"axis-title\" text-anchor=\"middle\" transform=\"translate(16 ");
  AppendNumber(kTop + kPlotHeight / 2, out);
  out.append(") rotate(-90)\">Hours</text>");
  out.endLine();
}

void WriteLegend(const std::vector<StackedSeries>& series, OutputWriter& out) {
  out.append("<g class=\"legend\">");
  for (size_t index = 0; index < series.size(); ++index) {
    const double y = kLegendTop + kLegendLine * static_cast<double>(index);
    out.append("<rect class=\"s");
    // The bars use the same remainder, which keeps legend and bars in the same colour. A ninth
    // series, index 8, takes class s0 again.
    AppendCount(index % kSeriesClasses, out);
    out.append("\"");
    AppendAttribute("x", kLeft, out);
    AppendAttribute("y", y - 11, out);
    out.append(" width=\"12\" height=\"12\"/><text");
    AppendAttribute("x", kLeft + 18, out);
    AppendAttribute("y", y, out);
    out.append(">");
    out.append(series[index].name);
    out.append("</text>");
  }
  out.append("</g>");
  out.endLine();
}

}  // namespace

void WriteStackedChart(const std::vector<std::string>& labels, const std::vector<StackedSeries>& series,
                       const std::string& title, OutputWriter& out) {
  const size_t columns = labels.size();
  // The floor of 1 hour keeps the range from being empty when there are no columns or no hours, as
  // `top` divides every height below.
  const std::vector<double> ticks = HourTicks(0, std::max(HighestColumn(series, columns), 1.0));
  const double top = ticks.back();
  // Each series adds one legend line of 20 units, so three series make the drawing 398 high.
  const double height = kLegendTop + kLegendLine * static_cast<double>(series.size());
  out.append("<svg class=\"plot stacked\" role=\"img\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ");
  AppendNumber(kWidth, out);
  out.append(" ");
  AppendNumber(height, out);
  out.append("\"><title>");
  out.append(title);
  out.append("</title>");
  out.endLine();
  WriteHoursAxis(ticks, top, out);

  // Counting at least one column avoids a division by zero; without labels the loops below write
  // nothing, and grid, axis and legend still appear.
  const double band = (kRight - kLeft) / static_cast<double>(std::max<size_t>(columns, 1));
  const double barWidth = std::max(band * 0.7, 1.0);
  // Adding 0.999 before the cast rounds up, save for a tiny excess. With 10 columns a band is 81.6
  // wide and each label is written; with 52 it is about 15.7, the sum is about 5.08, and every
  // fifth label is written.
  const auto labelEvery = static_cast<size_t>(std::max(1.0, kLabelRoom / band + 0.999));
  out.append("<g class=\"bars\">");
  for (size_t column = 0; column < columns; ++column) {
    const double x = kLeft + band * static_cast<double>(column) + (band - barWidth) / 2;
    double below = 0;
    for (size_t index = 0; index < series.size(); ++index) {
      const double hours = series[index].hours[column];
      // A part without hours gets no rectangle and leaves `below` as it was, so the next part
      // rests directly on the one before.
      if (hours <= 0) continue;
      out.append("<rect class=\"s");
      AppendCount(index % kSeriesClasses, out);
      out.append("\" data-series=\"");
      AppendCount(index, out);
      out.append("\" data-period=\"");
      out.append(labels[column]);
      out.append("\" data-hours=\"");
      AppendExactFigure(hours, out);
      out.append("\"");
      AppendAttribute("x", x, out);
      // A rectangle is placed by its top edge, hence `below` plus its own hours. With `top` 10, 4
      // hours above 2 start at 280 - 156 = 124 and are 104 high, ending at 228, where the 2 hours
      // begin.
      AppendAttribute("y", kBottom - (below + hours) / top * kPlotHeight, out);
      AppendAttribute("width", barWidth, out);
      AppendAttribute("height", hours / top * kPlotHeight, out);
      out.append("><title>");
      out.append(series[index].name);
      out.append(", ");
      out.append(labels[column]);
      out.append(": ");
      AppendRoundedFigure(hours, out);
      out.append(" h</title></rect>");
      // Raised only after the part is written, because its position above needs the sum of the
      // parts beneath it alone.
      below += hours;
    }
  }
  out.append("</g>");
  out.endLine();
  out.append("<g class=\"labels\">");
  for (size_t column = 0; column < columns; column += labelEvery) {
    out.append("<text text-anchor=\"middle\"");
    // The half step centres the label on its band, which is also the middle of the bar.
    AppendAttribute("x", kLeft + band * (static_cast<double>(column) + 0.5), out);
    AppendAttribute("y", kBottom + 18, out);
    out.append(">");
    out.append(labels[column]);
    out.append("</text>");
  }
  out.append("</g><line class=\"axis\"");
  AppendAttribute("x1", kLeft, out);
  AppendAttribute("y1", kBottom, out);
  AppendAttribute("x2", kRight, out);
  AppendAttribute("y2", kBottom, out);
  out.append("/><text class=\"axis-title\" text-anchor=\"middle\"");
  AppendAttribute("x", (kLeft + kRight) / 2, out);
  AppendAttribute("y", kBottom + 42, out);
  out.append(">Period</text>");
  out.endLine();
  WriteLegend(series, out);
  out.append("</svg>");
  out.endLine();
}

}  // namespace varnolt::report
