#pragma once

#include <optional>
#include <string_view>

#include <wx/datetime.h>

#include "analysis/calendar_day.h"
#include "analysis/local_time.h"

namespace varnolt::analysis {

// Whole local days, from the first to the last, both included.
struct CalendarPeriod {
  CalendarDay first;
  CalendarDay last;
};

// The period that a name gives, seen from `today`: "today", "yesterday",
// "this-week", "last-week" (ISO weeks, Monday first), "this-month",
// "last-month", "this-year", "last-year", or a period written out: "YYYY",
// "YYYY-MM", "YYYY-Www" (an ISO week), "YYYY-MM-DD..YYYY-MM-DD". None for any
// other text, a day or a week that the calendar lacks, a range that ends
// before it starts, or a period with a day that the program does not carry
// (IsCarriedDay: the year 0, or the ISO week 9999-W52 that ends in 10000).
std::optional<CalendarPeriod> ParsePeriod(std::string_view text, const CalendarDay& today);

// The instants that a period spans: its first day's 00:00:00 and the last
// instant of its last day, both inside it, each local time read by the
// converter's rule.
struct PeriodBounds {
  wxDateTime first;
  wxDateTime last;
};
PeriodBounds BoundsOf(const CalendarPeriod& period, LocalTimeConverter& converter);

}  // namespace varnolt::analysis
