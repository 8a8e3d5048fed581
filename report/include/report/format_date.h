#pragma once

#include <cstddef>

#include <wx/datetime.h>

#include "analysis/calendar_day.h"

namespace varnolt::report {

constexpr size_t kDateTextLength = 8;

// Writes the local date of a valid date as mm/dd/yy at `out` and returns
// the end of the text. The year is always two digits, its last two, so
// 1905 gives 05 and the year 7 gives 07.
char* FormatDate(const wxDateTime& date, char* out);
// The same text of a local calendar day.
char* FormatDate(const analysis::CalendarDay& day, char* out);

}  // namespace varnolt::report
