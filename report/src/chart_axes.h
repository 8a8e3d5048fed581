#pragma once

#include <string>
#include <vector>

#include <wx/datetime.h>

namespace varnolt::report {

// Round hours from the first at or below `low` to the first at or above
// `high`, 0 among them, in equal steps of 1, 2 or 5 times a power of ten,
// at most 6 steps. Both ends are finite.
std::vector<double> HourTicks(double low, double high);

// The time from `from` to `to` in days of 24 hours, as a chart spaces
// them, whatever the clocks do in between.
double DaysBetween(const wxDateTime& from, const wxDateTime& to);

// A mark on the time axis: a local midnight and its date.
struct DateTick {
  wxDateTime at;
  std::string label;  // "2026-09-07", "2026-09" at the start of a month, "2026" of a year
};

// The marks from `from` to `to`, both included, at most 9, on round dates:
// every day or second day, every Monday or second Monday, the first day of
// every month or of every 2nd, 3rd or 6th month, or the first day of a year
// counted in 1, 2 or 5 times a power of ten.
std::vector<DateTick> DateTicks(const wxDateTime& from, const wxDateTime& to);

}  // namespace varnolt::report
