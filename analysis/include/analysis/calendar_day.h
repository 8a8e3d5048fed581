#pragma once

#include <cstdint>

namespace varnolt::analysis {

// A day of the Gregorian calendar carried back before its adoption, years
// numbered as astronomers do (the year 0 is 1 BC).
struct CalendarDay {
  int32_t year;
  int32_t month;  // 1 for January
  int32_t day;    // 1 for the first of the month
};

// Days from 1970-01-01 to `date`, negative before it.
int64_t DayNumberOf(const CalendarDay& date);
CalendarDay CalendarDayOf(int64_t dayNumber);

// 1 for Monday to 7 for Sunday, as ISO weeks count them.
int32_t IsoWeekdayOf(int64_t dayNumber);

}  // namespace varnolt::analysis
