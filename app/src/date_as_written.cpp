#include "date_as_written.h"

#include <cstdint>

#include "analysis/carried_days.h"

namespace varnolt::app {

namespace {

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(wxUniChar c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A minus at the start or after a blank or a separator belongs to the
// number behind it; between two words or numbers, as in 2026-03-15, it
// separates them.
bool HasSign(const wxString& text, wxString::const_iterator digits) {
  if (digits == text.begin() || *(digits - 1) != '-') return false;
  const wxString::const_iterator minus = digits - 1;
  return minus == text.begin() || !IsLetterOrDigit(*(minus - 1));
}

}  // namespace

bool IsDateReadAsWritten(const wxString& text, wxString::const_iterator used, const analysis::CalendarDay& day) {
  for (wxString::const_iterator at = text.begin(); at != used;) {
    if (!IsDigit(*at)) {
      ++at;
      continue;
    }
    if (HasSign(text, at)) return false;
    // Counted no further than past the last carried year, however long.
    int64_t number = 0;
    for (; at != used && IsDigit(*at); ++at) {
      if (number <= analysis::kLastCarriedDay.year) number = number * 10 + ((*at).GetValue() - '0');
    }
    if (number > analysis::kLastCarriedDay.year) return false;
  }
  return analysis::IsCarriedDay(day);
}

}  // namespace varnolt::app
