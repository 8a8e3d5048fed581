// Named and written periods, seen from a fixed day, and which completion
// instants fall in them.
#include "analysis/calendar_period.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/date_filter.h"
#include "completion_stamp.h"
#include "support/scoped_time_zone.h"

namespace varnolt::analysis {

namespace {

using support::ScopedTimeZone;

// Writes the day in the form the tables use, padded with zeros to a fixed width, so that year 1
// comes out as 0001-01-01. Ten characters and the closing null fit the buffer, and snprintf would
// cut a longer text rather than write past its end.
std::string Text(const CalendarDay& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

// Turns a missing period into a word of its own, so that one table of plain strings holds both the
// periods that must be read and the texts that must be refused, and a failed comparison prints
// both sides legibly.
std::string Text(const std::optional<CalendarPeriod>& period) {
  return period ? Text(period->first) + ".." + Text(period->last) : "unreadable";
}

TEST(ParsePeriod, GivesWholeDays) {
  // The plain case: its week, Monday the 21st to Sunday the 27th, stays within one month and one
  // year.
  const CalendarDay thursday{2026, 12, 24};
  // Stepping back from here crosses a year: yesterday and last month fall in December 2026, and
  // this week begins on 2026-12-28.
  const CalendarDay newYear{2027, 1, 1};     // a Friday in the ISO week 2026-W53
  const CalendarDay monday{2026, 3, 2};      // the first day of an ISO week
  // Must fall in the same week as the Monday six days before it, so both days expect the same
  // answers; a week counted from Sunday would move this day into the next one.
  const CalendarDay sunday{2026, 3, 8};      // the last day of it
  const CalendarDay leapDay{2024, 2, 29};
  const struct {
    const char* text;
    CalendarDay today;
    // The expected result as Text writes it. For a period written out in figures it follows from
    // the text alone, whatever today is.
    const char* period;
  } cases[] = {
      {"today", thursday, "2026-12-24..2026-12-24"},
      {"yesterday", thursday, "2026-12-23..2026-12-23"},
      {"yesterday", newYear, "2026-12-31..2026-12-31"},
      {"this-week", thursday, "2026-12-21..2026-12-27"},
      {"this-week", newYear, "2026-12-28..2027-01-03"},
      {"this-week", monday, "2026-03-02..2026-03-08"},
      {"this-week", sunday, "2026-03-02..2026-03-08"},
      {"last-week", thursday, "2026-12-14..2026-12-20"},
      {"last-week", newYear, "2026-12-21..2026-12-27"},
      {"last-week", monday, "2026-02-23..2026-03-01"},
      {"last-week", sunday, "2026-02-23..2026-03-01"},
      {"this-month", thursday, "2026-12-01..2026-12-31"},
      {"this-month", leapDay, "2024-02-01..2024-02-29"},
      {"last-month", thursday, "2026-11-01..2026-11-30"},
      {"last-month", newYear, "2026-12-01..2026-12-31"},
      {"last-month", CalendarDay{2026, 3, 31}, "2026-02-01..2026-02-28"},
      {"this-year", thursday, "2026-01-01..2026-12-31"},
      {"last-year", newYear, "2026-01-01..2026-12-31"},
      {"2026", thursday, "2026-01-01..2026-12-31"},
      {"2024-02", thursday, "2024-02-01..2024-02-29"},
      {"2100-02", thursday, "2100-02-01..2100-02-28"},
      {"2026-W01", thursday, "2025-12-29..2026-01-04"},
      {"2026-W53", thursday, "2026-12-28..2027-01-03"},
      {"2020-W53", thursday, "2020-12-28..2021-01-03"},
      {"2027-W01", thursday, "2027-01-04..2027-01-10"},
      {"2026-03-01..2026-03-31", thursday, "2026-03-01..2026-03-31"},
      {"2026-03-08..2026-03-08", thursday, "2026-03-08..2026-03-08"},
      {"2025-12-31..2026-01-01", thursday, "2025-12-31..2026-01-01"},
      // The first and the last days that the program carries.
      {"0001", thursday, "0001-01-01..0001-12-31"},
      {"0001-W01", thursday, "0001-01-01..0001-01-07"},
      {"9999-W51", thursday, "9999-12-20..9999-12-26"},
      {"9999-12-31..9999-12-31", thursday, "9999-12-31..9999-12-31"},
      {"today", CalendarDay{9999, 12, 31}, "9999-12-31..9999-12-31"},
      // Unreadable: a day beyond them, a week, a month or a day that the
      // calendar lacks, a range backwards, other shapes.
      {"0000", thursday, "unreadable"},
      {"0000-12", thursday, "unreadable"},
      {"0000-12-31..0001-01-01", thursday, "unreadable"},
      {"9999-W52", thursday, "unreadable"},  // Monday 9999-12-27 to Sunday 10000-01-02
      {"this-week", CalendarDay{9999, 12, 31}, "unreadable"},
      {"2025-W53", thursday, "unreadable"},
      {"2026-W00", thursday, "unreadable"},
      {"2026-13", thursday, "unreadable"},
      {"2026-00", thursday, "unreadable"},
      {"2026-02-29..2026-03-01", thursday, "unreadable"},
      {"2026-03-02..2026-03-01", thursday, "unreadable"},
      {"2026-03-01..", thursday, "unreadable"},
      {"2026-3", thursday, "unreadable"},
      {"26", thursday, "unreadable"},
      {"2026-w01", thursday, "unreadable"},
      {"Today", thursday, "unreadable"},
      {"next-week", thursday, "unreadable"},
      {"", thursday, "unreadable"},
      {"2026 ", thursday, "unreadable"},
  };
  // Text returns a std::string, so this compares characters and not pointers. EXPECT lets the
  // remaining cases run after a mismatch, and the text names the one that failed.
  for (const auto& c : cases) EXPECT_EQ(Text(ParsePeriod(c.text, c.today)), c.period) << c.text;
}

// The stamps of a small outline against periods, under a zone whose clocks
// change: a period holds every instant from its first day's 00:00:00 to
// the end of its last day, on days of 23 and 25 hours too.
TEST(PeriodBounds, HoldWholeLocalDays) {
  // Set before anything is converted, since the stamps and the bounds must be read under the same
  // clock changes.
  ScopedTimeZone zone("America/New_York");
  // Mostly pairs on either side of a midnight, the last second of one day and the first of the
  // next. They stand in ascending order, and the expected lists below must keep that order.
  const std::vector<std::string> stamps = {
      "2026-02-28T23:59:59", "2026-03-01T00:00:00", "2026-03-07T23:59:59", "2026-03-08T00:00:00",
      "2026-03-08T01:59:59", "2026-03-08T03:00:00", "2026-03-08T23:59:59", "2026-03-09T00:00:00",
      "2026-03-31T23:59:59", "2026-04-01T00:00:00", "2026-10-31T23:59:59", "2026-11-01T00:00:00",
      "2026-11-01T01:30:00", "2026-11-01T23:59:59", "2026-11-02T00:00:00",
  };
  // A Monday, the day after the clocks go forward, so that yesterday is the 23-hour day and last
  // week ends with it.
  const CalendarDay today{2026, 3, 9};
  const struct {
    const char* period;
    // Exactly the stamps that the period holds: one too many fails the case as surely as one
    // missing.
    std::vector<std::string> inside;
  } cases[] = {
      {"2026-03", {"2026-03-01T00:00:00", "2026-03-07T23:59:59", "2026-03-08T00:00:00", "2026-03-08T01:59:59",
                   "2026-03-08T03:00:00", "2026-03-08T23:59:59", "2026-03-09T00:00:00", "2026-03-31T23:59:59"}},
      {"last-month", {"2026-02-28T23:59:59"}},
      // 23 hours: the clocks go from 02:00 to 03:00.
      {"2026-03-08..2026-03-08",
       {"2026-03-08T00:00:00", "2026-03-08T01:59:59", "2026-03-08T03:00:00", "2026-03-08T23:59:59"}},
      {"yesterday", {"2026-03-08T00:00:00", "2026-03-08T01:59:59", "2026-03-08T03:00:00", "2026-03-08T23:59:59"}},
      {"today", {"2026-03-09T00:00:00"}},
      {"last-week", {"2026-03-07T23:59:59", "2026-03-08T00:00:00", "2026-03-08T01:59:59", "2026-03-08T03:00:00",
                     "2026-03-08T23:59:59"}},
      // 25 hours: 01:00 to 01:59 come twice.
      {"2026-11-01..2026-11-01", {"2026-11-01T00:00:00", "2026-11-01T01:30:00", "2026-11-01T23:59:59"}},
      {"2026-10-31..2026-11-02",
       {"2026-10-31T23:59:59", "2026-11-01T00:00:00", "2026-11-01T01:30:00", "2026-11-01T23:59:59",
        "2026-11-02T00:00:00"}},
      {"2026-W11", {"2026-03-09T00:00:00"}},
      {"2026-W14", {"2026-03-31T23:59:59", "2026-04-01T00:00:00"}},
      {"2025", {}},
  };
  for (const auto& c : cases) {
    const std::optional<CalendarPeriod> period = ParsePeriod(c.period, today);
    // Stops the test here, because the period is dereferenced below and an empty optional must not
    // be.
    ASSERT_TRUE(period) << c.period;
    // A new converter for each case, so no case depends on what an earlier one converted; within a
    // case it serves both the bounds and the stamps.
    LocalTimeConverter converter;
    // The bounds must follow the local midnights. 2026-03-08 runs from 05:00 UTC to 04:00 UTC the
    // next day; a flat 24 hours would also take in 2026-03-09T00:00:00. 2026-11-01 runs from 04:00
    // UTC to 05:00 UTC, and 24 hours would lose its 23:59:59.
    const PeriodBounds bounds = BoundsOf(*period, converter);
    std::vector<std::string> inside;
    for (const std::string& stamp : stamps) {
      wxDateTime completedOn;
      // A stamp that cannot be read ends the test, rather than passing for one that lies outside
      // the period.
      ASSERT_TRUE(ReadCompletionStamp(stamp.c_str(), converter, completedOn));
      if (IsReported(completedOn, bounds.first, bounds.last, true)) inside.push_back(stamp);
    }
    // Vectors compare element by element, so the order counts as well as the content.
    EXPECT_EQ(inside, c.inside) << c.period;
  }
}

}  // namespace

}  // namespace varnolt::analysis
