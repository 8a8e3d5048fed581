// The local calendar's days, weeks, months and years that the charts group
// hours by and mark their time axis with.
#include "calendar_unit.h"

#include <gtest/gtest.h>

#include <string>

#include "iso_local_time.h"
#include "zone_guard.h"

namespace varnolt::report {
namespace {


wxDateTime Local(int year, wxDateTime::Month month, int day, int hour = 0, int minute = 0) {
  using Part = wxDateTime::wxDateTime_t;
  return wxDateTime(static_cast<Part>(day), month, year, static_cast<Part>(hour), static_cast<Part>(minute));
}

std::string Iso(const wxDateTime& instant) { return std::string(IsoLocalTime(instant).instant()); }

TEST(CalendarUnit, StartsEachUnitAtLocalMidnight) {
  const struct {
    wxDateTime instant;
    CalendarUnit unit;
    const char* start;
  } cases[] = {
      {Local(2026, wxDateTime::Sep, 15, 14, 30), CalendarUnit::Day, "2026-09-15T00:00:00+00:00"},
      {Local(2026, wxDateTime::Sep, 15, 14, 30), CalendarUnit::Week, "2026-09-14T00:00:00+00:00"},
      // A Sunday belongs to the week of the Monday before it.
      {Local(2026, wxDateTime::Sep, 20, 23, 59), CalendarUnit::Week, "2026-09-14T00:00:00+00:00"},
      {Local(2026, wxDateTime::Sep, 14), CalendarUnit::Week, "2026-09-14T00:00:00+00:00"},
      // A week across the end of a year starts in the old one.
      {Local(2026, wxDateTime::Jan, 1, 8), CalendarUnit::Week, "2025-12-29T00:00:00+00:00"},
      {Local(2026, wxDateTime::Sep, 30, 23, 59), CalendarUnit::Month, "2026-09-01T00:00:00+00:00"},
      {Local(2026, wxDateTime::Dec, 31, 23, 59), CalendarUnit::Year, "2026-01-01T00:00:00+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Iso(StartOf(c.instant, c.unit)), c.start) << Iso(c.instant);
}

TEST(CalendarUnit, AdvancesByTheCalendar) {
  const wxDateTime start = Local(2026, wxDateTime::Jan, 1);
  EXPECT_EQ(Iso(Advance(start, CalendarUnit::Day, 31)), "2026-02-01T00:00:00+00:00");
  EXPECT_EQ(Iso(Advance(start, CalendarUnit::Week, 2)), "2026-01-15T00:00:00+00:00");
  EXPECT_EQ(Iso(Advance(start, CalendarUnit::Month, 14)), "2027-03-01T00:00:00+00:00");
  EXPECT_EQ(Iso(Advance(start, CalendarUnit::Year, 4)), "2030-01-01T00:00:00+00:00");
}

// The days on which the clocks change are 23 and 25 hours long; midnight
// stays midnight across them.
TEST(CalendarUnit, KeepsMidnightAcrossAChangeOfTheClocks) {
  const ZoneGuard zone("America/New_York");
  const wxDateTime spring = StartOf(Local(2026, wxDateTime::Mar, 8, 12), CalendarUnit::Day);
  EXPECT_EQ(Iso(spring), "2026-03-08T00:00:00-05:00");
  EXPECT_EQ(Iso(Advance(spring, CalendarUnit::Day, 1)), "2026-03-09T00:00:00-04:00");
  EXPECT_EQ(Iso(StartOf(Local(2026, wxDateTime::Nov, 4, 9), CalendarUnit::Week)), "2026-11-02T00:00:00-05:00");
  EXPECT_EQ(Iso(Advance(StartOf(Local(2026, wxDateTime::Oct, 30), CalendarUnit::Week), CalendarUnit::Week, 1)),
            "2026-11-02T00:00:00-05:00");
  EXPECT_EQ(Iso(StartOf(Local(2026, wxDateTime::Nov, 1, 23), CalendarUnit::Month)), "2026-11-01T00:00:00-04:00");
}

}  // namespace
}  // namespace varnolt::report
