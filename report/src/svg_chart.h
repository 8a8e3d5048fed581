#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/datetime.h>

namespace varnolt::report {

class OutputWriter;

// The hours of one stretch of time, drawn as a bar from its start to its end.
struct ChartBar {
  wxDateTime from, to;
  double hours = 0;
  std::string title;  // escaped; shown when the pointer rests on the bar
};

// The cumulative hours from one instant on, drawn as a point.
struct ChartPoint {
  wxDateTime at;
  double hours = 0;
  std::string title;  // escaped
};

// A chart of hours over time, on one time axis and one axis of hours: bars,
// a line of points that steps up (or down) at each one, and the total hours
// as a dashed line, each part there when given. The points are marked where
// there is room for each one's mark. Every value is finite.
struct TimeChart {
  wxDateTime from, to;  // the time axis, from < to
  std::string title;    // escaped, for a screen reader
  std::vector<ChartBar> bars;
  std::vector<ChartPoint> points;  // in time order
  std::optional<double> total;
};

// Writes the chart as an inline SVG image with labelled axes: dates along
// the bottom, hours up the side.
void WriteTimeChart(const TimeChart& chart, OutputWriter& out);

}  // namespace varnolt::report
