#pragma once

#include <wx/string.h>

#include "analysis/calendar_day.h"

namespace varnolt::app {

// Whether `day`, which the dependency's free-form parser read from the part
// of `text` before `used`, is the date written there, and a day that the
// program carries (analysis::IsCarriedDay). The parser keeps only the low 16
// bits of a year, so "31 Dec 99999" would be 31 Dec 34463, and it takes a
// minus sign for a separator, so "1/1/-44" would be the year 44: a number
// beyond the last carried year, which only a year can be, or one with a sign
// makes the text no date that the program reads.
bool IsDateReadAsWritten(const wxString& text, wxString::const_iterator used, const analysis::CalendarDay& day);

}  // namespace varnolt::app
