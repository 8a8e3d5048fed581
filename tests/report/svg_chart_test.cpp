// Where the chart draws its bars, points and lines.
#include "svg_chart.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_output.h"

namespace varnolt::report {
namespace {


wxDateTime Day(int day) { return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Sep, 2026); }

std::string Svg(const TimeChart& chart) {
  MemoryOutput output;
  WriteTimeChart(chart, output.writer());
  return output.text();
}

// Ten days over the 816 units from x 64 to 880, and hours from 0 to 10
// over the 268 units from y 288 up to 20.
TimeChart TenDays() {
  TimeChart chart;
  chart.from = Day(1);
  chart.to = Day(11);
  chart.title = "ten days";
  return chart;
}

TEST(TimeChart, PlacesBarsPointsAndTheTotalOnBothAxes) {
  TimeChart chart = TenDays();
  chart.bars.push_back({Day(1), Day(6), 5, "first half"});
  chart.points.push_back({Day(3), 4, "four"});
  chart.points.push_back({Day(6), 10, "ten"});
  chart.total = 8;
  const std::string svg = Svg(chart);
  // A unit's gap on the left of each bar.
  EXPECT_NE(svg.find("<rect x=\"64.5\" y=\"154.0\" width=\"407.0\" height=\"134.0\"><title>first half</title></rect>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<circle cx=\"227.2\" cy=\"180.8\" r=\"3.5\"><title>four</title></circle>"), std::string::npos);
  EXPECT_NE(svg.find("<circle cx=\"472.0\" cy=\"20.0\" r=\"3.5\"><title>ten</title></circle>"), std::string::npos);
  EXPECT_NE(svg.find("points=\"64.0,288.0 227.2,288.0 227.2,180.8 472.0,180.8 472.0,20.0 880.0,20.0\""),
            std::string::npos);
  EXPECT_NE(svg.find("<line class=\"goal\" x1=\"64.0\" y1=\"73.6\" x2=\"880.0\" y2=\"73.6\"/>"), std::string::npos);
  EXPECT_NE(svg.find(">total 8 h</text>"), std::string::npos);
  EXPECT_NE(svg.find("aria-label=\"ten days\"><title>ten days</title>"), std::string::npos);
}

TEST(TimeChart, LabelsTheAxes) {
  TimeChart chart = TenDays();
  chart.bars.push_back({Day(4), Day(5), 9, "nine"});
  const std::string svg = Svg(chart);
  for (const char* label : {">9</text>", ">0</text>", ">2</text>", ">10</text>", ">Hours</text>",
                            ">Completed on</text>", ">2026-09-01</text>", ">2026-09-05</text>"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  // The last date's label ends at its mark rather than running off the edge.
  EXPECT_NE(svg.find("<text text-anchor=\"end\" x=\"880.0\" y=\"307.0\">2026-09-11</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<polyline"), std::string::npos);
  EXPECT_EQ(svg.find("class=\"goal\""), std::string::npos);
}

// A last label that would run into the one before it is left out; its mark
// stays.
TEST(TimeChart, LeavesOutALastDateThatWouldOverlap) {
  TimeChart chart = TenDays();
  chart.to = Day(17);
  const std::string svg = Svg(chart);
  EXPECT_NE(svg.find(">2026-09-15</text>"), std::string::npos) << svg;
  EXPECT_EQ(svg.find(">2026-09-17</text>"), std::string::npos);
  EXPECT_NE(svg.find("<line class=\"axis\" x1=\"880.0\" y1=\"288.0\" x2=\"880.0\" y2=\"293.0\"/>"),
            std::string::npos);
}

// Hours below 0 hang from the zero line, which moves up to make room.
TEST(TimeChart, DrawsHoursBelowZeroDownwards) {
  TimeChart chart = TenDays();
  chart.bars.push_back({Day(1), Day(2), -2, "returned"});
  chart.bars.push_back({Day(2), Day(3), 10, "done"});
  const std::string svg = Svg(chart);
  EXPECT_NE(svg.find("<rect x=\"64.5\" y=\"243.3\" width=\"80.6\" height=\"44.7\"><title>returned</title>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<rect x=\"146.1\" y=\"20.0\" width=\"80.6\" height=\"223.3\"><title>done</title>"),
            std::string::npos);
  EXPECT_NE(svg.find(">-2</text>"), std::string::npos);
}

}  // namespace
}  // namespace varnolt::report
