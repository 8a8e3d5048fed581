// The hours of completed tasks added up by week and by month: ISO week
// numbers and week-years, the edges of days, empty periods between busy
// ones, and days of 23 and 25 hours.
#include "analysis/history.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/scoped_time_zone.h"

namespace varnolt::analysis {

namespace {

// A local time of day, as a completion stamp gives it; made into an instant
// only once the zone is in force.
struct Stamp {
  int year;
  wxDateTime::Month month;
  int day;
  int hour = 12;
  int minute = 0;
  int second = 0;

  wxDateTime instant() const {
    using Field = wxDateTime::wxDateTime_t;
    return wxDateTime(static_cast<Field>(day), month, year, static_cast<Field>(hour), static_cast<Field>(minute),
                      static_cast<Field>(second));
  }
};

struct Done {
  Stamp completedOn;
  double hours;
};

// What a row says, without its first day.
struct Row {
  std::string period;
  uint32_t tasks;
  double hours;
  double cumulativeHours;
  bool operator==(const Row& other) const {
    return period == other.period && tasks == other.tasks && hours == other.hours &&
           cumulativeHours == other.cumulativeHours;
  }
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.period << ": " << row.tasks << " tasks, " << row.hours << " h, " << row.cumulativeHours << " h so far";
}

std::vector<HistoryRow> HistoryOf(HistoryUnit unit, const std::vector<Done>& done) {
  HistoryTally tally(unit);
  for (const Done& task : done) tally.add(task.completedOn.instant(), task.hours);
  return tally.rows();
}

std::vector<Row> RowsOf(HistoryUnit unit, const std::vector<Done>& done) {
  std::vector<Row> rows;
  for (const HistoryRow& row : HistoryOf(unit, done))
    rows.push_back({row.period, row.tasks, row.hours, row.cumulativeHours});
  return rows;
}

class History : public ::testing::Test {
 private:
  support::ScopedTimeZone zone_{"America/New_York"};
};

TEST_F(History, NoTasksGiveNoRows) {
  EXPECT_TRUE(HistoryOf(HistoryUnit::Week, {}).empty());
  EXPECT_TRUE(HistoryOf(HistoryUnit::Month, {}).empty());
}

struct Labelled {
  const char* name;
  HistoryUnit unit;
  Stamp completedOn;
  const char* period;
};

void PrintTo(const Labelled& labelled, std::ostream* os) { *os << labelled.name; }

class PeriodOfATask : public ::testing::TestWithParam<Labelled> {
 private:
  support::ScopedTimeZone zone_{"America/New_York"};
};

TEST_P(PeriodOfATask, IsLabelledByWeekYearAndWeekOrByMonth) {
  const std::vector<HistoryRow> rows = HistoryOf(GetParam().unit, {{GetParam().completedOn, 1}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].period, GetParam().period);
  EXPECT_EQ(rows[0].tasks, 1u);
}

using wxDT = wxDateTime;
INSTANTIATE_TEST_SUITE_P(
    Edges, PeriodOfATask,
    ::testing::Values(
        // 2026 begins on a Thursday: its week 53 ends on Sunday 3 January 2027.
        Labelled{"MondayOfWeek53", HistoryUnit::Week, {2026, wxDT::Dec, 28, 0, 0, 0}, "2026-W53"},
        Labelled{"NewYearsEveInWeek53", HistoryUnit::Week, {2026, wxDT::Dec, 31, 23, 59, 59}, "2026-W53"},
        Labelled{"NewYearsDayInTheOldWeekYear", HistoryUnit::Week, {2027, wxDT::Jan, 1, 0, 0, 0}, "2026-W53"},
        Labelled{"LastSecondOfWeek53", HistoryUnit::Week, {2027, wxDT::Jan, 3, 23, 59, 59}, "2026-W53"},
        Labelled{"FirstSecondOfWeek1", HistoryUnit::Week, {2027, wxDT::Jan, 4, 0, 0, 0}, "2027-W01"},
        // 2025 begins on a Wednesday: its week 1 begins in December 2024.
        Labelled{"DecemberInTheNextWeekYear", HistoryUnit::Week, {2024, wxDT::Dec, 30, 8, 0, 0}, "2025-W01"},
        Labelled{"SundayEndsTheWeek", HistoryUnit::Week, {2026, wxDT::Sep, 13, 23, 0, 0}, "2026-W37"},
        Labelled{"MondayBeginsTheNext", HistoryUnit::Week, {2026, wxDT::Sep, 14, 0, 0, 0}, "2026-W38"},
        Labelled{"LastSecondOfAMonth", HistoryUnit::Month, {2026, wxDT::Sep, 30, 23, 59, 59}, "2026-09"},
        Labelled{"FirstSecondOfTheNext", HistoryUnit::Month, {2026, wxDT::Oct, 1, 0, 0, 0}, "2026-10"},
        Labelled{"LastSecondOfAYear", HistoryUnit::Month, {2026, wxDT::Dec, 31, 23, 59, 59}, "2026-12"},
        Labelled{"LeapDay", HistoryUnit::Month, {2028, wxDT::Feb, 29, 23, 59, 59}, "2028-02"},
        Labelled{"AYearOfThreeDigits", HistoryUnit::Month, {907, wxDT::Sep, 9, 9, 9, 9}, "0907-09"}),
    [](const ::testing::TestParamInfo<Labelled>& info) { return info.param.name; });

TEST_F(History, WeeksAddUpTheirTasksWithEmptyWeeksBetween) {
  // Out of order, as the outline lists them; week 38 has nothing done.
  const std::vector<Done> done = {
      {{2026, wxDT::Sep, 24, 16, 0, 0}, 2.5},  // Thursday of week 39
      {{2026, wxDT::Sep, 7, 0, 0, 0}, 4},      // Monday of week 37
      {{2026, wxDT::Sep, 13, 23, 59, 59}, 1},  // Sunday of week 37
      {{2026, wxDT::Sep, 21, 9, 30, 0}, 0.5},  // Monday of week 39
      {{2026, wxDT::Sep, 9, 12, 0, 0}, 3},     // Wednesday of week 37
  };
  EXPECT_EQ(RowsOf(HistoryUnit::Week, done), (std::vector<Row>{{"2026-W37", 3, 4 + 1 + 3, 8},
                                                              {"2026-W38", 0, 0, 8},
                                                              {"2026-W39", 2, 2.5 + 0.5, 11}}));
}

TEST_F(History, MonthsAddUpTheirTasksWithEmptyMonthsBetween) {
  const std::vector<Done> done = {
      {{2027, wxDT::Jan, 1, 0, 0, 0}, 6},
      {{2026, wxDT::Oct, 31, 23, 59, 59}, 1.5},
      {{2026, wxDT::Oct, 1, 0, 0, 0}, 2},
      {{2026, wxDT::Dec, 31, 23, 59, 59}, 0.25},
  };
  EXPECT_EQ(RowsOf(HistoryUnit::Month, done), (std::vector<Row>{{"2026-10", 2, 1.5 + 2, 3.5},
                                                               {"2026-11", 0, 0, 3.5},
                                                               {"2026-12", 1, 0.25, 3.75},
                                                               {"2027-01", 1, 6, 9.75}}));
}

TEST_F(History, EmptyWeeksRunAcrossAYearsEnd) {
  const std::vector<Done> done = {{{2026, wxDT::Dec, 21}, 1}, {{2027, wxDT::Jan, 12}, 2}};
  EXPECT_EQ(RowsOf(HistoryUnit::Week, done), (std::vector<Row>{{"2026-W52", 1, 1, 1},
                                                              {"2026-W53", 0, 0, 1},
                                                              {"2027-W01", 0, 0, 1},
                                                              {"2027-W02", 1, 2, 3}}));
}

// In New York, 8 March 2026 has 23 hours and 1 November 2026 has 25; the
// rows still meet at local midnights, each on the first day of its period.
TEST_F(History, PeriodsBeginAtLocalMidnightAcrossClockChanges) {
  const std::vector<Done> done = {
      {{2026, wxDT::Mar, 8, 23, 30, 0}, 1},  // the Sunday of 23 hours, week 10
      {{2026, wxDT::Mar, 9, 0, 0, 0}, 2},    // week 11
      {{2026, wxDT::Nov, 1, 23, 59, 59}, 3},  // the Sunday of 25 hours, week 44
      {{2026, wxDT::Nov, 2, 0, 0, 0}, 4},    // week 45
  };
  const std::vector<HistoryRow> weeks = HistoryOf(HistoryUnit::Week, done);
  ASSERT_EQ(weeks.size(), 36u);  // weeks 10 to 45
  EXPECT_EQ(weeks.front().period, "2026-W10");
  EXPECT_EQ(weeks.back().period, "2026-W45");
  EXPECT_EQ(weeks[0].hours, 1);
  EXPECT_EQ(weeks[1].hours, 2);
  EXPECT_EQ(weeks[34].hours, 3);
  EXPECT_EQ(weeks[35].hours, 4);
  EXPECT_EQ(weeks.back().cumulativeHours, 10);
  for (const HistoryRow& row : weeks) {
    const wxDateTime::Tm day = row.firstDay.GetTm();
    EXPECT_EQ(row.firstDay.GetWeekDay(), wxDateTime::Mon) << row.period;
    EXPECT_EQ(day.hour * 3600 + day.min * 60 + day.sec, 0) << row.period;
  }
  EXPECT_TRUE(weeks[0].firstDay.IsEqualTo(Stamp{2026, wxDT::Mar, 2, 0}.instant()));
  EXPECT_EQ((weeks[1].firstDay - weeks[0].firstDay).GetHours(), 7 * 24 - 1);
  EXPECT_EQ((weeks[35].firstDay - weeks[34].firstDay).GetHours(), 7 * 24 + 1);

  const std::vector<HistoryRow> months = HistoryOf(HistoryUnit::Month, done);
  ASSERT_EQ(months.size(), 9u);  // March to November
  EXPECT_TRUE(months[0].firstDay.IsEqualTo(Stamp{2026, wxDT::Mar, 1, 0}.instant()));
  EXPECT_TRUE(months[8].firstDay.IsEqualTo(Stamp{2026, wxDT::Nov, 1, 0}.instant()));
  EXPECT_EQ(months[0].hours, 1 + 2);
  EXPECT_EQ(months[8].hours, 3 + 4);
}

}  // namespace

}  // namespace varnolt::analysis
