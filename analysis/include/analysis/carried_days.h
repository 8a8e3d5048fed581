#pragma once

#include "analysis/calendar_day.h"

namespace varnolt::analysis {

// The local days that the program takes a date or a period on: those of the
// years 1 to 9999. The instants that it writes stay four-digit years, as
// RFC 3339 writes them and as common readers of it read them (none reads a
// year 0); a period that ends on the last of these days ends within it, at
// 9999-12-31T23:59:59 local time. The dependency's date type and the day
// arithmetic carry more, but its date parser keeps only the low 16 bits of
// a year, so a longer year would come back as another.
constexpr CalendarDay kFirstCarriedDay{1, 1, 1};
constexpr CalendarDay kLastCarriedDay{9999, 12, 31};

bool IsCarriedDay(const CalendarDay& day);

}  // namespace varnolt::analysis
