// Completion stamps read as the dependency's own parser reads them, in a
// zone with daylight-saving changes (the test runs under America/New_York).
#include "completion_stamp.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace varnolt::analysis {

namespace {

// What wxDateTime::ParseFormat makes of the stamp: whether it is one, and
// the instant.
std::pair<bool, wxDateTime> ParsedByTheDependency(const std::string& stamp) {
  wxDateTime date;
  wxString::const_iterator end;
  const bool read = date.ParseFormat(wxString::From8BitData(stamp.c_str()), "%Y-%m-%dT%H:%M:%S",
                                     wxDefaultDateTime, &end);
  return {read, date};
}

void ExpectAsTheDependency(const std::string& stamp) {
  wxDateTime ours;
  const bool read = ReadCompletionStamp(stamp.c_str(), ours);
  const auto [expectedRead, expected] = ParsedByTheDependency(stamp);
  ASSERT_EQ(read, expectedRead) << stamp;
  if (read) {
    EXPECT_EQ(ours.GetValue(), expected.GetValue()) << stamp;
  }
}

TEST(ReadCompletionStamp, AsTheDependencyReadsIt) {
  const char* const stamps[] = {
      "2026-08-04T10:15:00",      "2026-08-04T10:15:00.250", "2026-08-04T10:15:00+02:00", "2026-08-04T10:15:0012",
      "2024-02-29T23:59:59",      "2026-02-29T00:00:00",     "2026-02-28T24:00:00",       "2026-12-31T23:59:60",
      "2026-01-01T00:00:00",      "1900-01-01T00:00:00",     "1969-12-31T23:59:59",       "1970-01-01T00:00:00",
      "2038-01-19T03:14:08",      "2100-03-01T12:00:00",     "0007-09-09T09:09:09",       "9999-12-31T23:59:59",
      "0000-01-01T00:00:00",      "2026-03-08T02:30:00",     "2026-03-08T03:00:00",       "2026-13-04T10:15:00",
      "2026-00-04T10:15:00",      "2026-08-00T10:15:00",     "2026-04-31T10:15:00",       "2026-8-4T10:15:00",
      "2026-08-04 10:15:00",      "2026-08-04T10:15",        "2026-08-04T1:15:00",        " 2026-08-04T10:15:00",
      "+2026-08-04T10:15:00",     "20260-08-04T10:15:00",    "2026-08-04T10:60:00",       "",
      "yesterday",                "2026-08-04t10:15:00",
  };
  for (const char* stamp : stamps) ExpectAsTheDependency(stamp);
}

// Every field drawn from a little beyond its range, and now and then one
// byte replaced.
TEST(ReadCompletionStamp, AsTheDependencyReadsRandomStamps) {
  std::mt19937 random(20261222);
  auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int i = 0; i < 20000; ++i) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", draw(1, 9999), draw(0, 13), draw(0, 32),
                  draw(0, 24), draw(0, 60), draw(0, 61));
    if (draw(0, 9) == 0) stamp[draw(0, 18)] = static_cast<char>(draw(32, 126));
    ExpectAsTheDependency(stamp);
  }
}

// When the clocks go back, 01:30 comes twice. Which of the two the C
// library's mktime takes depends on the conversions it made before, for the
// dependency's parser as for this one; either is that local time.
TEST(ReadCompletionStamp, RepeatedHourIsOneOfItsTwoInstants) {
  wxDateTime ours;
  ASSERT_TRUE(ReadCompletionStamp("2026-11-01T01:30:00", ours));
  EXPECT_EQ(ours.Format("%Y-%m-%dT%H:%M:%S", wxDateTime::Local), "2026-11-01T01:30:00");
}

}  // namespace

}  // namespace varnolt::analysis
