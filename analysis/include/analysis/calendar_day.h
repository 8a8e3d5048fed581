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

int32_t DaysInMonth(int32_t year, int32_t month);

// An ISO week: the week-year is that of its Thursday, so a week across a
// year's end belongs wholly to one year.
struct IsoWeek {
  int32_t year;
  int32_t week;  // 1 to 52 or 53
};
IsoWeek IsoWeekOf(int64_t dayNumber);
// The Monday that starts week 1 of `year`: the week that holds 4 January.
int64_t FirstIsoMondayOf(int32_t year);
int32_t IsoWeeksIn(int32_t year);  // 52 or 53

// The lengths of the calendar that hours are grouped by and time axes are
// marked with; weeks are ISO weeks, Monday first.
enum class CalendarUnit { Day, Week, Month, Year };

// The first day of the day, week, month or year that holds `dayNumber`.
int64_t FirstDayOf(int64_t dayNumber, CalendarUnit unit);

// `dayNumber` moved on by `count` units (back where negative). A step of
// months or years keeps the day of the month, or takes the month's last day
// where it is shorter.
int64_t DaysOn(int64_t dayNumber, CalendarUnit unit, int64_t count);

}  // namespace varnolt::analysis
