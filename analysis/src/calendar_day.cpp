/*
 * Converts between calendar dates and a count of days from 1970-01-01, and finds weeks, months and
 * years from that count by integer arithmetic. DayNumberOf and CalendarDayOf undo each other for
 * real dates, and the month and year steps go through both. The functions keep no state and do not
 * check their input: callers pass a month from 1 to 12.
 */
#include "analysis/calendar_day.h"

namespace varnolt::analysis {

namespace {

// The calendar repeats every 400 years, 146,097 days; counted from 1 March
// of year 0, the leap day closes each year.
const int64_t kDaysPerEra = 146097;
const int64_t kDaysFrom0000March1 = 719468;  // to 1970-01-01

// Rounds down where `/` rounds toward zero, for a positive divisor. Year -1 gives era -1, not 0,
// which leaves 399 as its year of the era, never a negative one.
int64_t FloorDivide(int64_t value, int64_t divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

int64_t DayNumberOf(const CalendarDay& date) {
  const int64_t year = int64_t{date.year} - (date.month <= 2 ? 1 : 0);
  const int64_t era = FloorDivide(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t monthFromMarch = (date.month + 9) % 12;
  // The fraction gives the days before each month counted from March: 0 for March, 31 for April,
  // 61 for May.
  const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * kDaysPerEra + dayOfEra - kDaysFrom0000March1;
}

CalendarDay CalendarDayOf(int64_t dayNumber) {
  const int64_t days = dayNumber + kDaysFrom0000March1;
  const int64_t era = FloorDivide(days, kDaysPerEra);
  const int64_t dayOfEra = days - era * kDaysPerEra;
  // Taking out the leap days first keeps an era's last day in its last year: 146096 becomes
  // 145999, and 399 after the division, where 146096 / 365 would give 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

int32_t IsoWeekdayOf(int64_t dayNumber) {
  // 1970-01-01 was a Thursday.
  const int64_t fromMonday = (dayNumber % 7 + 7 + 3) % 7;
  return static_cast<int32_t>(fromMonday + 1);
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  const int64_t first = DayNumberOf({year, month, 1});
  const CalendarDay next = month == 12 ? CalendarDay{year + 1, 1, 1} : CalendarDay{year, month + 1, 1};
  return static_cast<int32_t>(DayNumberOf(next) - first);
}

IsoWeek IsoWeekOf(int64_t dayNumber) {
  // Friday 2021-01-01 goes back to Thursday 2020-12-31, 365 days after 1 January, so it lies in
  // week 53 of 2020.
  const int64_t thursday = dayNumber - IsoWeekdayOf(dayNumber) + 4;
  const int32_t year = CalendarDayOf(thursday).year;
  return {year, static_cast<int32_t>((thursday - DayNumberOf({year, 1, 1})) / 7 + 1)};
}

int64_t FirstIsoMondayOf(int32_t year) {
  const int64_t fourth = DayNumberOf({year, 1, 4});
  return fourth - (IsoWeekdayOf(fourth) - 1);
}

int32_t IsoWeeksIn(int32_t year) {
  return static_cast<int32_t>((FirstIsoMondayOf(year + 1) - FirstIsoMondayOf(year)) / 7);
}

int64_t FirstDayOf(int64_t dayNumber, CalendarUnit unit) {
  switch (unit) {
    case CalendarUnit::Day: return dayNumber;
    case CalendarUnit::Week: return dayNumber - (IsoWeekdayOf(dayNumber) - 1);
    case CalendarUnit::Month: {
      const CalendarDay day = CalendarDayOf(dayNumber);
      return DayNumberOf({day.year, day.month, 1});
    }
    case CalendarUnit::Year: return DayNumberOf({CalendarDayOf(dayNumber).year, 1, 1});
  }
  return dayNumber;
}

int64_t DaysOn(int64_t dayNumber, CalendarUnit unit, int64_t count) {
  if (unit == CalendarUnit::Day) return dayNumber + count;
  if (unit == CalendarUnit::Week) return dayNumber + 7 * count;
  const CalendarDay day = CalendarDayOf(dayNumber);
  const int64_t months = int64_t{day.year} * 12 + (day.month - 1) + count * (unit == CalendarUnit::Year ? 12 : 1);
  const int32_t year = static_cast<int32_t>(FloorDivide(months, 12));
  const int32_t month = static_cast<int32_t>(months - int64_t{year} * 12 + 1);
  const int32_t lastDay = DaysInMonth(year, month);
  // One month on from 31 January 2023 is 28 February. A further step from there gives 28 March, so
  // repeated steps should count from the original day.
  return DayNumberOf({year, month, day.day < lastDay ? day.day : lastDay});
}

}  // namespace varnolt::analysis
