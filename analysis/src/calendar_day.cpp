#include "analysis/calendar_day.h"

namespace varnolt::analysis {

namespace {

// The calendar repeats every 400 years, 146,097 days; counted from 1 March
// of year 0, the leap day closes each year.
const int64_t kDaysPerEra = 146097;
const int64_t kDaysFrom0000March1 = 719468;  // to 1970-01-01

int64_t FloorDivide(int64_t value, int64_t divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

int64_t DayNumberOf(const CalendarDay& date) {
  const int64_t year = int64_t{date.year} - (date.month <= 2 ? 1 : 0);
  const int64_t era = FloorDivide(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t monthFromMarch = (date.month + 9) % 12;
  const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * kDaysPerEra + dayOfEra - kDaysFrom0000March1;
}

CalendarDay CalendarDayOf(int64_t dayNumber) {
  const int64_t days = dayNumber + kDaysFrom0000March1;
  const int64_t era = FloorDivide(days, kDaysPerEra);
  const int64_t dayOfEra = days - era * kDaysPerEra;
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

}  // namespace varnolt::analysis
