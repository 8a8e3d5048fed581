// Local times to instants by one rule, whatever came before: a time that
// the clocks show twice is its first occurrence, one that they skip is read
// with the offset in force before the gap.
#include "analysis/local_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/scoped_time_zone.h"
#include "support/test_file.h"
#include "support/utc_text.h"

namespace varnolt::analysis {

namespace {

using support::ScopedTimeZone;
using support::UtcText;
using support::TestFile;

LocalTime LocalTimeFrom(const std::string& text) {
  LocalTime time;
  std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &time.date.year, &time.date.month, &time.date.day, &time.hour,
              &time.minute, &time.second);
  return time;
}

std::string Text(const LocalTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.date.year, time.date.month, time.date.day,
                time.hour, time.minute, time.second);
  return text;
}

struct ClockChange {
  const char* name;
  const char* zone;
  const char* local;
  const char* utc;      // the instant, worked out from the zone's changes as zdump lists them
  const char* summer;   // a local time with the summer offset near `local`
  const char* winter;   // and one with the winter offset
  const char* shownAs;  // what the clocks show at the instant: `local` unless skipped
};

void PrintTo(const ClockChange& change, std::ostream* os) { *os << change.name; }

const ClockChange kClockChanges[] = {
    {"NewYorkSkipped", "America/New_York", "2026-03-08T02:30:00", "2026-03-08T07:30:00Z", "2026-07-01T12:00:00",
     "2026-01-15T12:00:00", "2026-03-08T03:30:00"},
    {"NewYorkBeforeGap", "America/New_York", "2026-03-08T01:59:59", "2026-03-08T06:59:59Z", "2026-07-01T12:00:00",
     "2026-01-15T12:00:00", nullptr},
    {"NewYorkAfterGap", "America/New_York", "2026-03-08T03:00:00", "2026-03-08T07:00:00Z", "2026-07-01T12:00:00",
     "2026-01-15T12:00:00", nullptr},
    {"NewYorkRepeated", "America/New_York", "2026-11-01T01:30:00", "2026-11-01T05:30:00Z", "2026-07-01T12:00:00",
     "2026-12-15T12:00:00", nullptr},
    {"NewYorkAfterRepeat", "America/New_York", "2026-11-01T02:00:00", "2026-11-01T07:00:00Z", "2026-07-01T12:00:00",
     "2026-12-15T12:00:00", nullptr},
    {"LondonSkipped", "Europe/London", "2026-03-29T01:30:00", "2026-03-29T01:30:00Z", "2026-07-01T12:00:00",
     "2026-01-15T12:00:00", "2026-03-29T02:30:00"},
    {"LondonRepeated", "Europe/London", "2026-10-25T01:30:00", "2026-10-25T00:30:00Z", "2026-07-01T12:00:00",
     "2026-12-15T12:00:00", nullptr},
    {"AzoresRepeated", "Atlantic/Azores", "2007-10-28T00:30:00", "2007-10-28T00:30:00Z", "2007-07-01T12:00:00",
     "2007-12-15T12:00:00", nullptr},
    {"AzoresRepeatedMidnight", "Atlantic/Azores", "2007-10-28T00:00:00", "2007-10-28T00:00:00Z",
     "2007-07-01T12:00:00", "2007-12-15T12:00:00", nullptr},
    {"AzoresSkipped", "Atlantic/Azores", "2007-03-25T00:30:00", "2007-03-25T01:30:00Z", "2007-07-01T12:00:00",
     "2007-01-15T12:00:00", "2007-03-25T01:30:00"},
    // Standard time moved from +10:00 to +10:30: half an hour skipped.
    {"LordHoweSkippedHalfHour", "Australia/Lord_Howe", "1981-03-01T00:00:00", "1981-02-28T14:00:00Z",
     "1981-03-15T12:00:00", "1981-02-15T12:00:00", "1981-03-01T00:30:00"},
    {"LordHoweInsideGap", "Australia/Lord_Howe", "1981-03-01T00:15:00", "1981-02-28T14:15:00Z",
     "1981-03-15T12:00:00", "1981-02-15T12:00:00", "1981-03-01T00:45:00"},
    {"LordHoweAfterGap", "Australia/Lord_Howe", "1981-03-01T00:30:00", "1981-02-28T14:00:00Z",
     "1981-03-15T12:00:00", "1981-02-15T12:00:00", nullptr},
    // Its summer time is half an hour ahead.
    {"LordHoweRepeatedHalfHour", "Australia/Lord_Howe", "2026-04-05T01:45:00", "2026-04-04T14:45:00Z",
     "2026-01-15T12:00:00", "2026-07-01T12:00:00", nullptr},
    {"LordHoweSkippedHalfHourOfSummer", "Australia/Lord_Howe", "2026-10-04T02:15:00", "2026-10-03T15:45:00Z",
     "2026-12-15T12:00:00", "2026-07-01T12:00:00", "2026-10-04T02:45:00"},
    // A whole day skipped when the zone crossed the date line.
    {"ApiaSkippedDay", "Pacific/Apia", "2011-12-30T12:00:00", "2011-12-30T22:00:00Z", "2011-12-31T12:00:00",
     "2011-12-29T12:00:00", "2011-12-31T12:00:00"},
    // Summer time outside the years that the dependency converts itself.
    {"NewYorkSummer1969", "America/New_York", "1969-07-01T00:30:00", "1969-07-01T04:30:00Z", "1969-07-15T12:00:00",
     "1969-01-15T12:00:00", nullptr},
    {"NewYorkSummer2040", "America/New_York", "2040-07-01T00:30:00", "2040-07-01T04:30:00Z", "2040-07-15T12:00:00",
     "2040-01-15T12:00:00", nullptr},
    // Local mean time, before the zone had standard time.
    {"NewYorkMeanTime1800", "America/New_York", "1800-01-01T00:00:00", "1800-01-01T04:56:02Z", "1800-07-01T12:00:00",
     "1800-01-15T12:00:00", nullptr},
    {"SaoPauloSkippedMidnight", "America/Sao_Paulo", "2018-11-04T00:30:00", "2018-11-04T03:30:00Z",
     "2018-12-15T12:00:00", "2018-10-15T12:00:00", "2018-11-04T01:30:00"},
    // Summer is its standard time, winter one hour behind.
    {"DublinRepeated", "Europe/Dublin", "2026-10-25T01:30:00", "2026-10-25T00:30:00Z", "2026-07-01T12:00:00",
     "2026-12-15T12:00:00", nullptr},
};

class LocalTimeRule : public testing::TestWithParam<ClockChange> {};

TEST_P(LocalTimeRule, GivesOneInstantWhateverCameBefore) {
  const ClockChange& change = GetParam();
  ScopedTimeZone zone(change.zone);
  const LocalTime local = LocalTimeFrom(change.local);
  for (const char* before : {static_cast<const char*>(nullptr), change.summer, change.winter}) {
    LocalTimeConverter converter;
    if (before != nullptr) converter.instantOf(LocalTimeFrom(before));
    const wxDateTime instant = converter.instantOf(local);
    EXPECT_EQ(UtcText(instant), change.utc) << "after " << (before != nullptr ? before : "nothing");
    // Once more from the offsets that the first conversion kept.
    EXPECT_EQ(UtcText(converter.instantOf(local)), change.utc);
    EXPECT_EQ(Text(LocalTimeAt(instant)), change.shownAs != nullptr ? change.shownAs : change.local);
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeRule, testing::ValuesIn(kClockChanges),
                         [](const testing::TestParamInfo<ClockChange>& info) { return std::string(info.param.name); });

// The local times on either side of the zone's changes of offset between
// 1900 and 2040, found an hour at a time, and random ones of every year.
std::vector<LocalTime> LocalTimesToCheck(std::mt19937& random) {
  auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<LocalTime> times;
  struct tm parts;
  time_t hour = -2208988800;  // 1900-01-01
  localtime_r(&hour, &parts);
  long offset = parts.tm_gmtoff;
  for (; hour < 2208988800; hour += 3600) {
    localtime_r(&hour, &parts);
    if (parts.tm_gmtoff == offset) continue;
    offset = parts.tm_gmtoff;
    for (int i = 0; i < 6; ++i) {
      const time_t near = hour + draw(-3 * 3600, 3 * 3600);
      struct tm shown;
      localtime_r(&near, &shown);
      times.push_back({{shown.tm_year + 1900, shown.tm_mon + 1, shown.tm_mday}, shown.tm_hour, shown.tm_min,
                       shown.tm_sec});
      // The same clock reading an hour or half an hour on: inside a gap or
      // a repeat as often as not.
      LocalTime moved = times.back();
      moved.minute = (moved.minute + (i % 2 == 0 ? 30 : 0)) % 60;
      moved.hour = (moved.hour + 1) % 24;
      times.push_back(moved);
    }
  }
  for (int i = 0; i < 2000; ++i) {
    const int year = draw(1, 9999);
    const int month = draw(1, 12);
    times.push_back({{year, month, draw(1, 28)}, draw(0, 23), draw(0, 59), draw(0, 59)});
  }
  std::shuffle(times.begin(), times.end(), random);
  return times;
}

// Python's zoneinfo reads the zone files itself and gives a local time
// with fold 0 the same meaning: the first occurrence, or the offset before
// a gap.
std::vector<long long> InstantsByZoneInfo(const std::string& zone, const std::vector<LocalTime>& times) {
  std::string lines;
  for (const LocalTime& time : times) lines += Text(time) + "\n";
  const TestFile input(lines, ".txt");
  const TestFile output("", ".out");
  const std::string script =
      "import sys, datetime, zoneinfo\n"
      "zone = zoneinfo.ZoneInfo(sys.argv[1])\n"
      "for line in open(sys.argv[2]):\n"
      "    local = datetime.datetime.fromisoformat(line.strip()).replace(tzinfo=zone, fold=0)\n"
      "    print(int(local.timestamp()))\n";
  const TestFile program(script, ".py");
  const std::string command =
      "/usr/bin/python3 '" + program.path() + "' '" + zone + "' '" + input.path() + "' > '" + output.path() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<long long> instants;
  std::ifstream read(output.path());
  for (long long seconds; read >> seconds;) instants.push_back(seconds);
  return instants;
}

TEST(LocalTimeRule, AgreesWithZoneInfoOnRandomTimes) {
  std::mt19937 random(20070325);
  for (const std::string zone : {"America/New_York", "Europe/London", "Atlantic/Azores", "Australia/Lord_Howe",
                                 "America/Sao_Paulo", "Africa/Casablanca", "Pacific/Apia", "Asia/Tokyo"}) {
    ScopedTimeZone scoped(zone);
    const std::vector<LocalTime> times = LocalTimesToCheck(random);
    const std::vector<long long> expected = InstantsByZoneInfo(zone, times);
    ASSERT_EQ(expected.size(), times.size()) << zone;
    // One converter for all of them, in random order: the offsets it keeps
    // are taken up again and again.
    LocalTimeConverter converter;
    int wrong = 0;
    for (size_t i = 0; i < times.size(); ++i) {
      const long long ours = converter.instantOf(times[i]).GetValue().GetValue() / 1000;
      if (ours != expected[i] && ++wrong <= 5) {
        ADD_FAILURE() << zone << " " << Text(times[i]) << ": " << ours << " instead of " << expected[i];
      }
    }
    EXPECT_EQ(wrong, 0) << zone << ", of " << times.size();
  }
}

// The instant as local time with its offset from UTC, read by the C library
// alone.
std::string LocalTextWithOffset(const wxDateTime& instant) {
  const time_t seconds = static_cast<time_t>(instant.GetValue().GetValue() / 1000);
  struct tm parts;
  localtime_r(&seconds, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &parts);
  std::string withColon = text;
  return withColon.insert(withColon.size() - 2, ":");
}

wxDateTime Local(int year, wxDateTime::Month month, int day, int hour = 0, int minute = 0) {
  using Part = wxDateTime::wxDateTime_t;
  return wxDateTime(static_cast<Part>(day), month, year, static_cast<Part>(hour), static_cast<Part>(minute));
}

// The local calendar's days, weeks, months and years that histories and
// charts group hours by and mark their time axis with.
TEST(LocalCalendar, StartsEachUnitAtLocalMidnight) {
  const ScopedTimeZone zone("UTC");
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
  LocalTimeConverter converter;
  for (const auto& c : cases) {
    EXPECT_EQ(LocalTextWithOffset(StartOfLocal(c.instant, c.unit, converter)), c.start)
        << LocalTextWithOffset(c.instant);
  }
}

TEST(LocalCalendar, AdvancesByTheCalendar) {
  const ScopedTimeZone zone("UTC");
  LocalTimeConverter converter;
  const wxDateTime start = Local(2026, wxDateTime::Jan, 1);
  EXPECT_EQ(LocalTextWithOffset(AdvanceLocal(start, CalendarUnit::Day, 31, converter)), "2026-02-01T00:00:00+00:00");
  EXPECT_EQ(LocalTextWithOffset(AdvanceLocal(start, CalendarUnit::Week, 2, converter)), "2026-01-15T00:00:00+00:00");
  EXPECT_EQ(LocalTextWithOffset(AdvanceLocal(start, CalendarUnit::Month, 14, converter)),
            "2027-03-01T00:00:00+00:00");
  EXPECT_EQ(LocalTextWithOffset(AdvanceLocal(start, CalendarUnit::Year, 4, converter)), "2030-01-01T00:00:00+00:00");
}

// The days on which the clocks change are 23 and 25 hours long; midnight
// stays midnight across them, in years the dependency knows no summer time
// in too.
TEST(LocalCalendar, KeepsMidnightAcrossAChangeOfTheClocks) {
  const ScopedTimeZone zone("America/New_York");
  LocalTimeConverter converter;
  const auto text = [](const wxDateTime& instant) { return LocalTextWithOffset(instant); };
  const wxDateTime spring = StartOfLocal(Local(2026, wxDateTime::Mar, 8, 12), CalendarUnit::Day, converter);
  EXPECT_EQ(text(spring), "2026-03-08T00:00:00-05:00");
  EXPECT_EQ(text(AdvanceLocal(spring, CalendarUnit::Day, 1, converter)), "2026-03-09T00:00:00-04:00");
  EXPECT_EQ(text(StartOfLocal(Local(2026, wxDateTime::Nov, 4, 9), CalendarUnit::Week, converter)),
            "2026-11-02T00:00:00-05:00");
  EXPECT_EQ(text(AdvanceLocal(StartOfLocal(Local(2026, wxDateTime::Oct, 30), CalendarUnit::Week, converter),
                              CalendarUnit::Week, 1, converter)),
            "2026-11-02T00:00:00-05:00");
  EXPECT_EQ(text(StartOfLocal(Local(2026, wxDateTime::Nov, 1, 23), CalendarUnit::Month, converter)),
            "2026-11-01T00:00:00-04:00");
  const wxDateTime summer2040 = LocalMidnightOf(DayNumberOf({2040, 7, 1}), converter);
  EXPECT_EQ(text(summer2040), "2040-07-01T00:00:00-04:00");
  EXPECT_EQ(text(AdvanceLocal(summer2040 + wxTimeSpan::Hours(12), CalendarUnit::Month, 4, converter)),
            "2040-11-01T00:00:00-04:00");
  EXPECT_EQ(text(AdvanceLocal(summer2040, CalendarUnit::Month, 5, converter)), "2040-12-01T00:00:00-05:00");
}

}  // namespace

}  // namespace varnolt::analysis
