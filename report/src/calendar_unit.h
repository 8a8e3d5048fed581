#pragma once

#include <cstdint>

#include <wx/datetime.h>

namespace varnolt::report {

// Lengths of local calendar time that a chart groups hours by or marks its
// time axis with; weeks begin on Mondays, as ISO weeks do.
enum class CalendarUnit { Day, Week, Month, Year };

// Local midnight at the start of the day, week, month or year that holds
// `instant`.
wxDateTime StartOf(const wxDateTime& instant, CalendarUnit unit);

// `start` moved on by `count` units, by the calendar: local midnight stays
// local midnight across a change of the clocks.
wxDateTime Advance(const wxDateTime& start, CalendarUnit unit, int32_t count);

}  // namespace varnolt::report
