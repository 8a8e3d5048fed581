// The marks of the charts' axes: round hours, and round dates that fit.
#include "chart_axes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "iso_local_time.h"
#include "support/scoped_time_zone.h"

namespace varnolt::report {
namespace {

using Labels = std::vector<std::string>;

// Tables of ranges with the marks expected for them check both kinds of axis. Hour marks are
// compared as numbers within a tolerance. Date marks are compared by their labels, whose form
// follows the step: full dates for days and weeks, year and month for months, and the year alone
// for years. A last test takes the instants behind the labels and checks them in a zone whose
// clocks change within the range.
TEST(HourTicks, CoverTheRangeAndZeroInRoundSteps) {
  const struct {
    double low, high;
    // The range is first widened to include zero, then both ends move outward to a multiple of the
    // step: 12 to 41.5 becomes 0 to 50, and -3 to 10 becomes -5 to 10.
    std::vector<double> ticks;
  } cases[] = {
      {0, 97, {0, 20, 40, 60, 80, 100}},
      {0, 100, {0, 20, 40, 60, 80, 100}},
      {12, 41.5, {0, 10, 20, 30, 40, 50}},
      {0, 0.3, {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3}},
      {-3, 10, {-5, 0, 5, 10}},
      {-7, -2, {-8, -6, -4, -2, 0}},
      {0, 1e9, {0, 2e8, 4e8, 6e8, 8e8, 1e9}},
      // Nothing to show still gives an axis.
      {0, 0, {0, 0.2, 0.4, 0.6, 0.8, 1}},
  };
  for (const auto& c : cases) {
    const std::vector<double> ticks = HourTicks(c.low, c.high);
    // Stops the test on a different count, because the loop below indexes both lists.
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << " to " << c.high;
    // The tolerance grows with the range: 1e-9 for small ones, but 1 for a high end of 1e9, where
    // the step is 2e8.
    const double tolerance = 1e-9 * std::max(1.0, std::abs(c.high));
    for (size_t index = 0; index < ticks.size(); ++index) EXPECT_NEAR(ticks[index], c.ticks[index], tolerance);
  }
}

// Gives local midnight, in whatever zone is set at the time of the call.
wxDateTime Day(int year, wxDateTime::Month month, int day) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year);
}

Labels LabelsOf(const std::vector<DateTick>& ticks) {
  Labels labels;
  for (const DateTick& tick : ticks) labels.push_back(tick.label);
  return labels;
}

// A step is passed over when it would give more than nine marks. Ten days would need 11 daily
// marks, so every second day is taken; 1905 to 2026 would need 12 marks at ten years, so the step
// is 20. Marks stand on round dates inside the range, which need not include its ends.
TEST(DateTicks, TakeTheShortestRoundStepThatFits) {
  const struct {
    const char* what;
    wxDateTime from, to;
    Labels labels;
  } cases[] = {
      {"a week: every day", Day(2026, wxDateTime::Sep, 14), Day(2026, wxDateTime::Sep, 21),
       {"2026-09-14", "2026-09-15", "2026-09-16", "2026-09-17", "2026-09-18", "2026-09-19", "2026-09-20",
        "2026-09-21"}},
      {"ten days: every second day", Day(2026, wxDateTime::Sep, 14), Day(2026, wxDateTime::Sep, 24),
       {"2026-09-14", "2026-09-16", "2026-09-18", "2026-09-20", "2026-09-22", "2026-09-24"}},
      {"sixteen days: every second day, nine marks", Day(2026, wxDateTime::Sep, 1), Day(2026, wxDateTime::Sep, 17),
       {"2026-09-01", "2026-09-03", "2026-09-05", "2026-09-07", "2026-09-09", "2026-09-11", "2026-09-13",
        "2026-09-15", "2026-09-17"}},
      {"seven weeks: Mondays", Day(2026, wxDateTime::Sep, 1), Day(2026, wxDateTime::Oct, 16),
       {"2026-09-07", "2026-09-14", "2026-09-21", "2026-09-28", "2026-10-05", "2026-10-12"}},
      {"three months: every second Monday", Day(2026, wxDateTime::Aug, 4), Day(2026, wxDateTime::Nov, 6),
       {"2026-08-10", "2026-08-24", "2026-09-07", "2026-09-21", "2026-10-05", "2026-10-19", "2026-11-02"}},
      {"five months: the first of each", Day(2026, wxDateTime::Jan, 15), Day(2026, wxDateTime::Jun, 20),
       {"2026-02", "2026-03", "2026-04", "2026-05", "2026-06"}},
      {"a year: every second month from January", Day(2026, wxDateTime::Jan, 1), Day(2027, wxDateTime::Jan, 1),
       {"2026-01", "2026-03", "2026-05", "2026-07", "2026-09", "2026-11", "2027-01"}},
      {"a year and a half: quarters", Day(2025, wxDateTime::Nov, 15), Day(2027, wxDateTime::May, 1),
       {"2026-01", "2026-04", "2026-07", "2026-10", "2027-01", "2027-04"}},
      {"six years: every year", Day(2020, wxDateTime::Jun, 1), Day(2026, wxDateTime::Jun, 1),
       {"2021", "2022", "2023", "2024", "2025", "2026"}},
      {"a century and more: every 20 years", Day(1905, wxDateTime::Mar, 1), Day(2026, wxDateTime::Sep, 1),
       {"1920", "1940", "1960", "1980", "2000", "2020"}},
  };
  for (const auto& c : cases) {
    const std::vector<DateTick> ticks = DateTicks(c.from, c.to);
    EXPECT_EQ(LabelsOf(ticks), c.labels) << c.what;
    EXPECT_LE(ticks.size(), 9u) << c.what;
  }
}

// Each mark is the local midnight that its label names, after a change of
// the clocks too.
TEST(DateTicks, MarkLocalMidnights) {
  // Has to be set before the calls of Day, which read their dates in the current zone.
  const support::ScopedTimeZone zone("America/New_York");
  const std::vector<DateTick> ticks = DateTicks(Day(2026, wxDateTime::Mar, 5), Day(2026, wxDateTime::Mar, 12));
  ASSERT_EQ(ticks.size(), 8u);
  for (const DateTick& tick : ticks) {
    const std::string instant(IsoLocalTime(tick.at).instant());
    // The first 19 characters leave out the offset, which changes from -05:00 to -04:00 on March
    // 8.
    EXPECT_EQ(instant.substr(0, 19), tick.label + "T00:00:00");
  }
  // Steps of a fixed 24 hours would land on 01:00 from March 9 on, since March 8 has only 23
  // hours.
  EXPECT_EQ(std::string(IsoLocalTime(ticks.back().at).instant()), "2026-03-12T00:00:00-04:00");
}

}  // namespace
}  // namespace varnolt::report
