// Completion instants as ISO 8601 local time with the offset in force.
#include "iso_local_time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "analysis/local_time.h"
#include "report/format_date.h"
#include "support/scoped_time_zone.h"

namespace varnolt::report {
namespace {

using support::ScopedTimeZone;

struct Instant {
  const char* name;
  const char* zone;
  time_t seconds;  // from 1970-01-01 00:00:00 UTC
  const char* instant;
  const char* date;
  int milliseconds = 0;  // past `seconds`
};

void PrintTo(const Instant& instant, std::ostream* os) { *os << instant.name; }

class IsoText : public ::testing::TestWithParam<Instant> {};

TEST_P(IsoText, IsLocalTimeWithItsOffset) {
  const ScopedTimeZone zone(GetParam().zone);
  const IsoLocalTime text{wxDateTime(wxLongLong(GetParam().seconds) * 1000 + GetParam().milliseconds)};
  EXPECT_EQ(text.instant(), GetParam().instant);
  EXPECT_EQ(text.date(), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    IsoLocalTime, IsoText,
    ::testing::Values(
        Instant{"Utc", "UTC", 1789475400, "2026-09-15T12:30:00+00:00", "2026-09-15"},
        Instant{"BerlinSummer", "Europe/Berlin", 1789475400, "2026-09-15T14:30:00+02:00", "2026-09-15"},
        Instant{"BerlinWinter", "Europe/Berlin", 1768483800, "2026-01-15T14:30:00+01:00", "2026-01-15"},
        // The last second before clocks go forward, and the first after.
        Instant{"NewYorkBeforeTheChange", "America/New_York", 1772953199, "2026-03-08T01:59:59-05:00", "2026-03-08"},
        Instant{"NewYorkAfterTheChange", "America/New_York", 1772953200, "2026-03-08T03:00:00-04:00", "2026-03-08"},
        Instant{"HalfHourOffset", "Asia/Kolkata", 1789475400, "2026-09-15T18:00:00+05:30", "2026-09-15"},
        Instant{"LocalDateInTheNextYear", "Pacific/Auckland", 1798759800, "2027-01-01T12:30:00+13:00",
                "2027-01-01"},
        Instant{"Before1970", "UTC", -2046081600, "1905-03-01T12:00:00+00:00", "1905-03-01"},
        // The last millisecond of a period that ends before 1970: its
        // second is the one below it, not the one nearer to 1970.
        Instant{"PeriodEndBefore1970", "Europe/Berlin", -13222801, "1969-07-31T23:59:59+01:00", "1969-07-31", 999},
        // Summer time outside 1970 to 2037, where the dependency's own
        // conversion would show the winter offset and the day before.
        Instant{"NewYorkSummer1969", "America/New_York", -15881400, "1969-07-01T00:30:00-04:00", "1969-07-01"},
        Instant{"NewYorkSummer2040", "America/New_York", 2224729800, "2040-07-01T00:30:00-04:00", "2040-07-01"},
        // Offsets of local mean time, not whole minutes, keep their seconds:
        // either sign, under an hour and beyond it.
        Instant{"MonroviaBefore1972", "Africa/Monrovia", 44628270, "1971-06-01T12:00:00-00:44:30", "1971-06-01"},
        Instant{"BerlinBefore1893", "Europe/Berlin", -2511435208, "1890-06-01T12:00:00+00:53:28", "1890-06-01"},
        Instant{"DublinSummer1916", "Europe/Dublin", -1690979679, "1916-06-01T12:00:00+00:34:39", "1916-06-01"},
        Instant{"StJohnsBefore1935", "America/St_Johns", -1257150548, "1930-03-01T12:00:00-03:30:52", "1930-03-01"},
        Instant{"KolkataIn1900", "Asia/Kolkata", -2195918470, "1900-06-01T12:00:00+05:21:10", "1900-06-01"},
        Instant{"ApiaIn1900", "Pacific/Apia", -2195857984, "1900-06-01T12:00:00-11:26:56", "1900-06-01"}),
    [](const ::testing::TestParamInfo<Instant>& info) { return std::string(info.param.name); });

TEST(IsoLocalTime, YearsOfFewerDigitsArePadded) {
  const ScopedTimeZone zone("UTC");
  const IsoLocalTime text{wxDateTime(1, wxDateTime::Feb, 7, 3, 4, 5)};
  EXPECT_EQ(text.instant(), "0007-02-01T03:04:05+00:00");
  EXPECT_EQ(text.date(), "0007-02-01");
}

// The formats' dates are the text report's, in every year.
TEST(IsoLocalTime, DateIsTheTextReportsDate) {
  const ScopedTimeZone zone("America/New_York");
  analysis::LocalTimeConverter converter;
  for (const int year : {1901, 1969, 1970, 2026, 2037, 2038, 2040, 2100}) {
    for (const int month : {1, 3, 7, 11}) {
      // Near both ends of the day, so that a wrong offset either way moves it.
      for (const int hour : {0, 23}) {
        const wxDateTime instant = converter.instantOf({{year, month, 1}, hour, 30, 0});
        char text[kDateTextLength];
        const std::string shown(text, FormatDate(instant, text));
        const std::string date(IsoLocalTime(instant).date());
        EXPECT_EQ(date.substr(5, 2) + "/" + date.substr(8, 2) + "/" + date.substr(2, 2), shown) << date;
        EXPECT_EQ(date.substr(8, 2), "01") << date << " " << hour << ":30";
      }
    }
  }
}

}  // namespace
}  // namespace varnolt::report
