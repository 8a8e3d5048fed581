/*
 * Tells whether a day lies between the first and last carried days, inclusive.
 */
#include "analysis/carried_days.h"

namespace varnolt::analysis {

bool IsCarriedDay(const CalendarDay& day) {
  const int64_t number = DayNumberOf(day);
  return number >= DayNumberOf(kFirstCarriedDay) && number <= DayNumberOf(kLastCarriedDay);
}

}  // namespace varnolt::analysis
