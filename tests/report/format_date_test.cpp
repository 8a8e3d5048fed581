// Dates as mm/dd/yy with a year of two digits in every century.
#include "report/format_date.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/local_time.h"
#include "support/scoped_time_zone.h"

namespace varnolt::report {

namespace {

std::string DateText(const wxDateTime& date) {
  char text[kDateTextLength];
  return std::string(text, FormatDate(date, text));
}

TEST(FormatDate, MonthDayAndTwoDigitYear) {
  const struct {
    wxDateTime date;
    const char* text;
  } cases[] = {
      {wxDateTime(1, wxDateTime::Jan, 1900), "01/01/00"},
      {wxDateTime(31, wxDateTime::Dec, 1905, 23, 59, 59), "12/31/05"},
      {wxDateTime(31, wxDateTime::Dec, 1969, 23, 59, 59), "12/31/69"},
      {wxDateTime(1, wxDateTime::Jan, 1970), "01/01/70"},
      {wxDateTime(15, wxDateTime::Mar, 2007, 16, 30, 0), "03/15/07"},
      {wxDateTime(31, wxDateTime::Dec, 2037, 12, 0, 0), "12/31/37"},
      {wxDateTime(19, wxDateTime::Jan, 2038, 3, 14, 8), "01/19/38"},
      {wxDateTime(1, wxDateTime::Feb, 2038), "02/01/38"},
      {wxDateTime(28, wxDateTime::Feb, 2100, 23, 0, 0), "02/28/00"},
      {wxDateTime(1, wxDateTime::Mar, 2100), "03/01/00"},
      {wxDateTime(9, wxDateTime::Sep, 7), "09/09/07"},
      // Before the year 0 the two digits count on from the century's end,
      // as they do after it.
      {wxDateTime(1, wxDateTime::Jan, 0), "01/01/00"},
      {wxDateTime(31, wxDateTime::Dec, -1), "12/31/99"},
      {wxDateTime(15, wxDateTime::Jun, -5), "06/15/95"},
      {wxDateTime(1, wxDateTime::Mar, -100), "03/01/00"},
      {wxDateTime(1, wxDateTime::Mar, -101), "03/01/99"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateText(c.date), c.text) << c.date.FormatISOCombined();
}

// The date shown is the local date of the zone data that the instant was
// read by, in every year: 00:30 of a summer night outside 1970 to 2037 is
// still that day, where the dependency's own conversion, which knows no
// summer time there, would show the day before.
TEST(FormatDate, LocalDateInEveryYear) {
  support::ScopedTimeZone zone("America/New_York");
  analysis::LocalTimeConverter converter;
  const struct {
    analysis::LocalTime time;
    const char* text;
  } cases[] = {
      {{{1969, 7, 1}, 0, 30, 0}, "07/01/69"},
      {{{2040, 7, 1}, 0, 30, 0}, "07/01/40"},
      {{{2026, 7, 1}, 0, 30, 0}, "07/01/26"},
      {{{1800, 1, 1}, 0, 0, 0}, "01/01/00"},
      {{{-1, 12, 31}, 23, 59, 59}, "12/31/99"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateText(converter.instantOf(c.time)), c.text) << c.text;
}

}  // namespace

}  // namespace varnolt::report
