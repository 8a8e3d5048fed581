// The sums over several top tasks: each top's whole sub-tree added in, and
// the share done taken from the sums.
#include "analysis/outline_totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace varnolt::analysis {

namespace {

OutlineEntry Top(bool completed, double hoursNeeded, double subHoursSpent, double subHoursRemaining) {
  TaskFigures figures;
  if (completed) figures.completedOn = wxDateTime(10, wxDateTime::Mar, 2026);
  figures.hoursNeeded = hoursNeeded;
  figures.subHoursSpent = subHoursSpent;
  figures.subHoursRemaining = subHoursRemaining;
  return OutlineEntry{xml::XmlElement(), 0, figures};
}

// Shares of 100%, 18.18% and 0%: their average would be 39.39%.
TEST(SumOverTops, AddsTheSubTreesAndTakesTheShareOfTheSums) {
  const SubtreeHours sums = SumOverTops({Top(true, 4, 0, 0), Top(false, 2, 2, 7), Top(false, 3, 0, 0)});
  EXPECT_EQ(sums.total, 4 + 11 + 3);
  EXPECT_EQ(sums.spent, 4 + 2 + 0);
  EXPECT_EQ(sums.remaining, 0 + 9 + 3);
  EXPECT_DOUBLE_EQ(sums.percentCompleted, 100.0 / 3);
}

TEST(SumOverTops, NoHoursLeaveNoShare) {
  const SubtreeHours sums = SumOverTops({});
  EXPECT_EQ(sums.total, 0);
  EXPECT_TRUE(std::isnan(sums.percentCompleted));
}

}  // namespace

}  // namespace varnolt::analysis
