// Day numbers of the calendar, against the C library's own count of days.
#include "analysis/calendar_day.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <random>

namespace varnolt::analysis {

namespace {

// Every day from the year -800 to 10,800 (the 400-year cycle's edges
// inside), and a random sample far out, both ways, as timegm and gmtime_r
// count them.
TEST(CalendarDay, CountsDaysAsTheCLibrary) {
  std::mt19937 random(1582);
  // An ASSERT in here returns from the lambda alone, so after a failed day the loops go on with
  // the next one.
  auto check = [](int64_t dayNumber) {
    const time_t seconds = static_cast<time_t>(dayNumber * 86400);
    struct tm parts;
    ASSERT_NE(gmtime_r(&seconds, &parts), nullptr);
    // tm_year counts from 1900 and tm_mon from 0, while CalendarDay holds the plain year and
    // months from 1.
    const CalendarDay day{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
    ASSERT_EQ(DayNumberOf(day), dayNumber) << day.year << "-" << day.month << "-" << day.day;
    const CalendarDay back = CalendarDayOf(dayNumber);
    ASSERT_EQ(back.year, day.year) << dayNumber;
    ASSERT_EQ(back.month, day.month) << dayNumber;
    ASSERT_EQ(back.day, day.day) << dayNumber;
    // The C library numbers Sunday 0 and ISO numbers it 7; Monday to Saturday are 1 to 6 in both.
    ASSERT_EQ(IsoWeekdayOf(dayNumber), parts.tm_wday == 0 ? 7 : parts.tm_wday) << dayNumber;
  };
  for (int64_t dayNumber = -1011000; dayNumber < 3227000; ++dayNumber) check(dayNumber);
  // 700,000,000 days are about 1.9 million years, so the seconds fit 64 bits and the year fits an
  // int.
  for (int i = 0; i < 100000; ++i) check(std::uniform_int_distribution<int64_t>(-700000000, 700000000)(random));
}

// ISO weeks against strftime's %G and %V, over two centuries and a sample
// far out.
TEST(CalendarDay, NumbersIsoWeeksAsTheCLibrary) {
  std::mt19937 random(2026);
  auto check = [](int64_t dayNumber) {
    const time_t seconds = static_cast<time_t>(dayNumber * 86400);
    struct tm parts;
    ASSERT_NE(gmtime_r(&seconds, &parts), nullptr);
    char expected[24];
    // %G is the year that the ISO week belongs to, not the calendar year: 2027-01-01 gives
    // 2026-W53.
    std::strftime(expected, sizeof expected, "%G-W%V", &parts);
    const IsoWeek week = IsoWeekOf(dayNumber);
    char ours[24];
    std::snprintf(ours, sizeof ours, "%d-W%02d", week.year, week.week);
    ASSERT_STREQ(ours, expected) << dayNumber;
    ASSERT_GE(IsoWeeksIn(week.year), week.week) << dayNumber;
    // Reaches the week's Monday by two ways. For 2027-01-01, in 2026-W53, the first ISO Monday is
    // 2025-12-29, and 7 * 52 = 364 days on is 2026-12-28, the Monday on or before that day.
    ASSERT_EQ(FirstIsoMondayOf(week.year) + 7 * (week.week - 1), FirstDayOf(dayNumber, CalendarUnit::Week))
        << dayNumber;
  };
  for (int64_t dayNumber = DayNumberOf({1900, 1, 1}); dayNumber < DayNumberOf({2101, 1, 1}); ++dayNumber) {
    check(dayNumber);
  }
  // Starts at day 0, 1970-01-01, so the years have at least four digits and %d needs no padding to
  // match %G.
  for (int i = 0; i < 20000; ++i) check(std::uniform_int_distribution<int64_t>(0, 3000000)(random));
}

// A month or year step keeps the day of the month unless the target month is too short, and then
// takes its last day: 2026-01-31 and one month give 2026-02-28. Steps back cross year ends too, so
// 13 months before 2026-01-01 is 2024-12-01, and year 0 is followed downwards by -1.
TEST(CalendarDay, StepsByUnitsOfTheCalendar) {
  const struct {
    CalendarDay from;
    CalendarUnit unit;
    int64_t count;
    CalendarDay to;
  } cases[] = {
      {{2026, 1, 31}, CalendarUnit::Month, 1, {2026, 2, 28}},
      {{2028, 1, 31}, CalendarUnit::Month, 1, {2028, 2, 29}},
      {{2028, 2, 29}, CalendarUnit::Year, 1, {2029, 2, 28}},
      {{2026, 3, 15}, CalendarUnit::Month, -3, {2025, 12, 15}},
      {{2026, 1, 1}, CalendarUnit::Month, -13, {2024, 12, 1}},
      {{2026, 12, 1}, CalendarUnit::Month, 1, {2027, 1, 1}},
      {{0, 1, 1}, CalendarUnit::Year, -1, {-1, 1, 1}},
      {{2026, 12, 28}, CalendarUnit::Week, 1, {2027, 1, 4}},
      {{2026, 3, 1}, CalendarUnit::Day, -1, {2026, 2, 28}},
  };
  for (const auto& c : cases) {
    const CalendarDay to = CalendarDayOf(DaysOn(DayNumberOf(c.from), c.unit, c.count));
    EXPECT_EQ(DayNumberOf(to), DayNumberOf(c.to))
        << c.from.year << "-" << c.from.month << "-" << c.from.day << " + " << c.count << ": " << to.year << "-"
        << to.month << "-" << to.day;
  }
  // 1900 divides by 100 but not by 400 and has no leap day; 2000 divides by 400 and has one.
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2026, 4), 30);
  EXPECT_EQ(DaysInMonth(2026, 12), 31);
  EXPECT_EQ(FirstDayOf(DayNumberOf({2026, 9, 30}), CalendarUnit::Month), DayNumberOf({2026, 9, 1}));
  EXPECT_EQ(FirstDayOf(DayNumberOf({-5, 7, 4}), CalendarUnit::Year), DayNumberOf({-5, 1, 1}));
}

}  // namespace

}  // namespace varnolt::analysis
