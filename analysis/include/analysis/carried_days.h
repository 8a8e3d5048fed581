#pragma once

#include "analysis/calendar_day.h"

namespace varnolt::analysis {

// The local days that dates and periods may name: those of the years 1 to
// 9999. The dependency's date type and the day arithmetic carry far more,
// and its parser reads years up to 65535, but the reports write instants as
// RFC 3339 times, whose years have four digits, and common readers of them
// know no year 0. A period that ends on the last of these days ends at
// 9999-12-31T23:59:59 local time, still within them.
constexpr CalendarDay kFirstCarriedDay{1, 1, 1};
constexpr CalendarDay kLastCarriedDay{9999, 12, 31};

bool IsCarriedDay(const CalendarDay& day);

}  // namespace varnolt::analysis
