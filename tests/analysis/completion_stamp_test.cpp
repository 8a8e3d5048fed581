// Completion stamps: the texts that the dependency's parser accepts, read
// to instants by the local-time rule.
#include "completion_stamp.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <string>

#include "support/scoped_time_zone.h"
#include "support/utc_text.h"

namespace varnolt::analysis {

namespace {

using support::ScopedTimeZone;
using support::UtcText;

// What wxDateTime::ParseFormat makes of the stamp: whether it is one, and
// the instant.
std::pair<bool, wxDateTime> ParsedByTheDependency(const std::string& stamp) {
  wxDateTime date;
  wxString::const_iterator end;
  const bool read = date.ParseFormat(wxString::From8BitData(stamp.c_str()), "%Y-%m-%dT%H:%M:%S",
                                     wxDefaultDateTime, &end);
  return {read, date};
}

// In a zone of one offset there is neither a gap nor a repeat, and the rule
// and the dependency's own conversion give the same instant for every
// stamp, in the years it converts itself and outside them.
void ExpectAsTheDependency(const std::string& stamp, LocalTimeConverter& converter) {
  wxDateTime ours;
  const bool read = ReadCompletionStamp(stamp.c_str(), converter, ours);
  const auto [expectedRead, expected] = ParsedByTheDependency(stamp);
  ASSERT_EQ(read, expectedRead) << stamp;
  if (read) {
    EXPECT_EQ(ours.GetValue(), expected.GetValue()) << stamp;
  }
}

TEST(ReadCompletionStamp, AsTheDependencyReadsIt) {
  ScopedTimeZone zone("JST-9");
  LocalTimeConverter converter;
  const char* const stamps[] = {
      "2026-08-04T10:15:00",      "2026-08-04T10:15:00.250", "2026-08-04T10:15:00+02:00", "2026-08-04T10:15:0012",
      "2024-02-29T23:59:59",      "2026-02-29T00:00:00",     "2026-02-28T24:00:00",       "2026-12-31T23:59:60",
      "2026-01-01T00:00:00",      "1900-01-01T00:00:00",     "1969-12-31T23:59:59",       "1970-01-01T00:00:00",
      "2038-01-19T03:14:08",      "2100-03-01T12:00:00",     "0007-09-09T09:09:09",       "9999-12-31T23:59:59",
      "0000-01-01T00:00:00",      "2026-03-08T02:30:00",     "2026-03-08T03:00:00",       "2026-13-04T10:15:00",
      "2026-00-04T10:15:00",      "2026-08-00T10:15:00",     "2026-04-31T10:15:00",       "2026-8-4T10:15:00",
      "2026-08-04 10:15:00",      "2026-08-04T10:15",        "2026-08-04T1:15:00",        " 2026-08-04T10:15:00",
      "+2026-08-04T10:15:00",     "20260-08-04T10:15:00",    "2026-08-04T10:60:00",       "",
      "yesterday",                "2026-08-04t10:15:00",     "26-8-4T1:2:3",              "2026-8-4T10:15:60",
      "2026-08-04T10:15:5x",      "207-09-09T09:09:09",
  };
  for (const char* stamp : stamps) ExpectAsTheDependency(stamp, converter);
}

// Every field drawn from a little beyond its range, at one or two digits
// now and then, and now and then one byte replaced.
TEST(ReadCompletionStamp, AsTheDependencyReadsRandomStamps) {
  ScopedTimeZone zone("JST-9");
  LocalTimeConverter converter;
  std::mt19937 random(20261222);
  auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int i = 0; i < 20000; ++i) {
    char stamp[40];
    const char* format = draw(0, 3) == 0 ? "%d-%d-%dT%d:%d:%d" : "%04d-%02d-%02dT%02d:%02d:%02d";
    std::snprintf(stamp, sizeof stamp, format, draw(1, 9999), draw(0, 13), draw(0, 32), draw(0, 24), draw(0, 60),
                  draw(0, 61));
    if (draw(0, 9) == 0) stamp[draw(0, 18)] = static_cast<char>(draw(32, 126));
    ExpectAsTheDependency(stamp, converter);
  }
}

// Where the clocks skip or repeat a time, the fields of the stamp decide,
// in the full form and in the short one that only the dependency's parser
// reads, after a summer stamp and after a winter one alike.
TEST(ReadCompletionStamp, AtAClockChangeTheFieldsDecide) {
  const struct {
    const char* zone;
    const char* stamp;
    const char* utc;
  } cases[] = {
      {"America/New_York", "2026-03-08T02:30:00", "2026-03-08T07:30:00Z"},
      {"America/New_York", "2026-3-8T2:30:00", "2026-03-08T07:30:00Z"},
      {"America/New_York", "2026-11-01T01:30:00", "2026-11-01T05:30:00Z"},
      {"America/New_York", "2026-11-1T1:30:00.5", "2026-11-01T05:30:00Z"},
      {"Australia/Lord_Howe", "1981-03-01T00:10:00", "1981-02-28T14:10:00Z"},
      {"Australia/Lord_Howe", "1981-3-1T0:10:00", "1981-02-28T14:10:00Z"},
      {"Atlantic/Azores", "2007-10-28T00:30:00", "2007-10-28T00:30:00Z"},
      {"Atlantic/Azores", "2007-10-28T0:30:00", "2007-10-28T00:30:00Z"},
  };
  for (const auto& c : cases) {
    ScopedTimeZone zone(c.zone);
    for (const char* before : {"1981-07-01T12:00:00", "1981-01-15T12:00:00", "2007-07-01T12:00:00",
                               "2007-01-15T12:00:00", "2026-07-01T12:00:00", "2026-01-15T12:00:00"}) {
      LocalTimeConverter converter;
      wxDateTime neighbour;
      ASSERT_TRUE(ReadCompletionStamp(before, converter, neighbour));
      // The dependency's parser too has read a stamp before.
      ASSERT_TRUE(ParsedByTheDependency(before).first);
      wxDateTime ours;
      ASSERT_TRUE(ReadCompletionStamp(c.stamp, converter, ours)) << c.stamp;
      EXPECT_EQ(UtcText(ours), c.utc) << c.zone << " " << c.stamp << " after " << before;
    }
  }
}

}  // namespace

}  // namespace varnolt::analysis
