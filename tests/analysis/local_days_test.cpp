// The kept days and local times of instants against the local time read
// for each instant alone, under zones with changes of offset at every hour of the day, a
// skipped day and a leap second: on the seconds around each day's ends and
// each change, and on random instants of a few days, asked again and again.
#include "analysis/local_days.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/local_time.h"
#include "support/scoped_time_zone.h"

namespace varnolt::analysis {

namespace {

wxDateTime InstantAt(int64_t seconds, int64_t milliseconds = 0) {
  return wxDateTime(wxLongLong(seconds) * 1000 + milliseconds);
}

std::string DayText(const CalendarDay& day) {
  return std::to_string(day.year) + "-" + std::to_string(day.month) + "-" + std::to_string(day.day);
}

std::string TimeText(const LocalTime& time) {
  return DayText(time.date) + " " + std::to_string(time.hour) + ":" + std::to_string(time.minute) + ":" +
         std::to_string(time.second);
}

// Each instant asked of one set of days for its day, and of another for its
// time, in the order given.
void ExpectTheDaysOfEachInstant(const std::vector<wxDateTime>& instants) {
  LocalDays days;
  LocalDays times;
  for (const wxDateTime& instant : instants) {
    const LocalTime expected = LocalTimeAt(instant);
    ASSERT_EQ(DayText(days.dayOf(instant)), DayText(expected.date)) << instant.GetValue().GetValue() << " ms";
    ASSERT_EQ(TimeText(times.timeOf(instant)), TimeText(expected)) << instant.GetValue().GetValue() << " ms";
  }
}

struct Zone {
  const char* name;
  // Seconds since 1970 UTC near which the day ends or the offset changes.
  std::vector<int64_t> edges;
};

void PrintTo(const Zone& zone, std::ostream* os) { *os << zone.name; }

class KeptDays : public testing::TestWithParam<Zone> {};

// Every second from two minutes before each edge to two after, and the
// day's end on either side, forwards and then backwards.
TEST_P(KeptDays, AreTheDaysOfTheSecondsAroundEachEdge) {
  const support::ScopedTimeZone zone(GetParam().name);
  std::vector<wxDateTime> instants;
  for (const int64_t edge : GetParam().edges) {
    for (int64_t at = edge - 120; at <= edge + 120; ++at) instants.push_back(InstantAt(at));
    instants.push_back(InstantAt(edge - 1, 999));
    instants.push_back(InstantAt(edge, -1));
  }
  ExpectTheDaysOfEachInstant(instants);
  ExpectTheDaysOfEachInstant(std::vector<wxDateTime>(instants.rbegin(), instants.rend()));
}

// A few days' worth of random instants around each edge, so that most are
// found in a day kept before and some days take the place of others.
TEST_P(KeptDays, AreTheDaysOfRandomInstantsAskedAgainAndAgain) {
  const support::ScopedTimeZone zone(GetParam().name);
  std::mt19937_64 random(20261226);
  std::uniform_int_distribution<int64_t> within(-3 * 86400, 3 * 86400);
  std::uniform_int_distribution<int64_t> far(-4'000'000'000, 8'000'000'000);
  std::vector<wxDateTime> instants;
  for (const int64_t edge : GetParam().edges) {
    for (int i = 0; i < 5000; ++i) instants.push_back(InstantAt(edge + within(random), i % 1000));
  }
  for (int i = 0; i < 20000; ++i) instants.push_back(InstantAt(far(random)));
  std::shuffle(instants.begin(), instants.end(), random);
  ExpectTheDaysOfEachInstant(instants);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, KeptDays,
    testing::Values(
        // Two changes a year at 2 in the morning: 2026-03-08 and 2026-11-01,
        // and the last midnight before each.
        Zone{"America/New_York", {1772953200, 1772946000, 1793512800, 1793505600}},
        // Half an hour at 2 in the morning, 2026-04-05 and 2026-10-04.
        Zone{"Australia/Lord_Howe", {1775314800, 1791041400}},
        // Summer time from midnight, 2018-11-04, and back at midnight, 2019-02-17.
        Zone{"America/Sao_Paulo", {1541300400, 1550368800}},
        // 2011-12-30 never was: the clocks went from the 29th to the 31st.
        Zone{"Pacific/Apia", {1325239200, 1325152800}},
        // A leap second ended 2016: 23:59:60 on 2016-12-31.
        Zone{"right/UTC", {1483228826, 1483228800}},
        // A rule of the zone itself: summer time from the second Sunday in
        // March at 00:00 to the first in November at 23:00, when the clocks
        // go back to 22:00.
        Zone{"XST5XDT,M3.2.0/0,M11.1.0/23", {1772946000, 1793588400}}),
    [](const testing::TestParamInfo<Zone>& info) {
      std::string name;
      for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace

}  // namespace varnolt::analysis
