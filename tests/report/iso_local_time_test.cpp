// Completion instants as ISO 8601 local time with the offset in force.
#include "iso_local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace varnolt::report {
namespace {

// Sets the zone of this process for one case and puts the old one back.
class ZoneOverride {
 public:
  explicit ZoneOverride(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneOverride() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneOverride(const ZoneOverride&) = delete;
  ZoneOverride& operator=(const ZoneOverride&) = delete;

 private:
  std::optional<std::string> saved_;
};

struct Instant {
  const char* name;
  const char* zone;
  time_t seconds;  // from 1970-01-01 00:00:00 UTC
  const char* instant;
  const char* date;
};

void PrintTo(const Instant& instant, std::ostream* os) { *os << instant.name; }

class IsoText : public ::testing::TestWithParam<Instant> {};

TEST_P(IsoText, IsLocalTimeWithItsOffset) {
  const ZoneOverride zone(GetParam().zone);
  const IsoLocalTime text{wxDateTime(GetParam().seconds)};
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
        Instant{"Before1970", "UTC", -2046081600, "1905-03-01T12:00:00+00:00", "1905-03-01"}),
    [](const ::testing::TestParamInfo<Instant>& info) { return std::string(info.param.name); });

TEST(IsoLocalTime, YearsOfFewerDigitsArePadded) {
  const ZoneOverride zone("UTC");
  const IsoLocalTime text{wxDateTime(1, wxDateTime::Feb, 7, 3, 4, 5)};
  EXPECT_EQ(text.instant(), "0007-02-01T03:04:05+00:00");
  EXPECT_EQ(text.date(), "0007-02-01");
}

}  // namespace
}  // namespace varnolt::report
