// Day numbers of the calendar, against the C library's own count of days.
#include "analysis/calendar_day.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>

namespace varnolt::analysis {

namespace {

// Every day from the year -800 to 10,800 (the 400-year cycle's edges
// inside), and a random sample far out, both ways, as timegm and gmtime_r
// count them.
TEST(CalendarDay, CountsDaysAsTheCLibrary) {
  std::mt19937 random(1582);
  auto check = [](int64_t dayNumber) {
    const time_t seconds = static_cast<time_t>(dayNumber * 86400);
    struct tm parts;
    ASSERT_NE(gmtime_r(&seconds, &parts), nullptr);
    const CalendarDay day{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
    ASSERT_EQ(DayNumberOf(day), dayNumber) << day.year << "-" << day.month << "-" << day.day;
    const CalendarDay back = CalendarDayOf(dayNumber);
    ASSERT_EQ(back.year, day.year) << dayNumber;
    ASSERT_EQ(back.month, day.month) << dayNumber;
    ASSERT_EQ(back.day, day.day) << dayNumber;
    ASSERT_EQ(IsoWeekdayOf(dayNumber), parts.tm_wday == 0 ? 7 : parts.tm_wday) << dayNumber;
  };
  for (int64_t dayNumber = -1011000; dayNumber < 3227000; ++dayNumber) check(dayNumber);
  for (int i = 0; i < 100000; ++i) check(std::uniform_int_distribution<int64_t>(-700000000, 700000000)(random));
}

}  // namespace

}  // namespace varnolt::analysis
