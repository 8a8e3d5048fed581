/*
 * Rounds an instant down to a calendar unit's start and steps by whole units, using wxDateTime's
 * calendar arithmetic.
 */
#include "calendar_unit.h"

namespace varnolt::report {

wxDateTime StartOf(const wxDateTime& instant, CalendarUnit unit) {
  wxDateTime start = instant;
  switch (unit) {
    case CalendarUnit::Day: break;
    // Monday_First makes Sunday the last day of its week: Sunday 2026-09-13 goes back to
    // 2026-09-07.
    case CalendarUnit::Week: start.SetToWeekDayInSameWeek(wxDateTime::Mon, wxDateTime::Monday_First); break;
    case CalendarUnit::Month: start.SetDay(1); break;
    case CalendarUnit::Year: start.SetDay(1).SetMonth(wxDateTime::Jan); break;
  }
  return start.ResetTime();
}

wxDateTime Advance(const wxDateTime& start, CalendarUnit unit, int32_t count) {
  switch (unit) {
    case CalendarUnit::Day: return start + wxDateSpan::Days(count);
    case CalendarUnit::Week: return start + wxDateSpan::Weeks(count);
    // A day that the target month lacks becomes that month's last: January 31 plus one month gives
    // the end of February.
    case CalendarUnit::Month: return start + wxDateSpan::Months(count);
    case CalendarUnit::Year: return start + wxDateSpan::Years(count);
  }
  return start;
}

}  // namespace varnolt::report
