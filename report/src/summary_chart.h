#pragma once

#include <string>
#include <vector>

namespace varnolt::report {

class OutputWriter;

// One series of a stacked chart: a name (escaped) and its hours in each
// column, all finite and none below 0.
struct StackedSeries {
  std::string name;
  std::vector<double> hours;
};

// Writes an inline SVG chart of one stacked bar a column, labelled with
// `labels`, the series stacked in their order from the bottom on one scale
// of hours, with both axes titled and a legend. Each bar piece carries its
// exact hours, its period and its series' number, and says them in its
// title.
void WriteStackedChart(const std::vector<std::string>& labels, const std::vector<StackedSeries>& series,
                       const std::string& title, OutputWriter& out);

}  // namespace varnolt::report
