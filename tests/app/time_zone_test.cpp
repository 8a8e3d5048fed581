// The date filter under the zone the user set: the bounds of the command
// line and the completion time stamps are both local times of that zone, so
// a stamp one second inside or outside a bound stays there, on a day of 23
// or 25 hours too. A stamp or a bound read in another zone than the other,
// or with the offset of another day, moves across a bound by hours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_file.h"
#include "support/zone_run.h"

namespace varnolt::app {

using support::FixturePath;
using support::LogLines;
using support::OptionsInZone;
using support::ProgramRun;
using support::RunProgram;
using support::TestFile;
using support::ZoneStampBlocks;

namespace {

const std::string kStamps = FixturePath("app/fixtures/zone_stamps.xml");

bool ZoneIsInstalled(const std::string& zone) {
  const char* directory = std::getenv("TZDIR");
  return std::filesystem::exists(std::string(directory != nullptr ? directory : "/usr/share/zoneinfo") + "/" + zone);
}

struct ZoneCase {
  const char* name;
  std::string zone;  // a zone of the database, or a rule in TZ's own notation
  std::string start;
  std::string end;
  std::vector<std::string> reported;
};

void PrintTo(const ZoneCase& zoneCase, std::ostream* os) { *os << zoneCase.name; }

class FilterInTheUsersZone : public testing::TestWithParam<ZoneCase> {};

TEST_P(FilterInTheUsersZone, KeepsTheStampsStrictlyInsideThePeriod) {
  const ZoneCase& expected = GetParam();
  if (expected.zone.find('/') != std::string::npos) {
    ASSERT_TRUE(ZoneIsInstalled(expected.zone)) << expected.zone << " is missing: the zone database (tzdata) is needed";
  }
  const ProgramRun run =
      RunProgram({"-f", kStamps, "-s", expected.start, "-e", expected.end}, OptionsInZone(expected.zone));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, ZoneStampBlocks(expected.reported));
  const std::string startText = expected.start.substr(0, 6) + expected.start.substr(8);
  const std::string endText = expected.end.substr(0, 6) + expected.end.substr(8);
  EXPECT_EQ(LogLines(run.err),
            (std::vector<std::string>{"Varnolt Analyzer version 1.2", "Applying filtering - outline will be flat",
                                      "Filter out tasks before " + startText, "Filter out tasks after " + endText,
                                      "Program terminated"}));
}

const std::vector<std::string> kTokyoPeriod{"2026-03-15T00:00:01", "2026-03-19T23:59:59"};
const std::vector<std::string> kSpringForward{"2026-03-08T00:00:01", "2026-03-08T01:59:59", "2026-03-08T03:00:00",
                                              "2026-03-08T23:59:59"};
const std::vector<std::string> kFallBack{"2026-11-01T00:00:01", "2026-11-01T23:59:59"};

INSTANTIATE_TEST_SUITE_P(
    Zones, FilterInTheUsersZone,
    testing::Values(ZoneCase{"Tokyo", "Asia/Tokyo", "03/15/2026", "03/20/2026", kTokyoPeriod},
                    ZoneCase{"TokyoByRule", "JST-9", "03/15/2026", "03/20/2026", kTokyoPeriod},
                    ZoneCase{"NewYorkSpringForward", "America/New_York", "03/08/2026", "03/09/2026", kSpringForward},
                    ZoneCase{"NewYorkFallBack", "America/New_York", "11/01/2026", "11/02/2026", kFallBack},
                    ZoneCase{"NewYorkByRuleSpringForward", "EST5EDT,M3.2.0,M11.1.0", "03/08/2026", "03/09/2026",
                             kSpringForward},
                    ZoneCase{"NewYorkByRuleFallBack", "EST5EDT,M3.2.0,M11.1.0", "11/01/2026", "11/02/2026",
                             kFallBack}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

// Whatever the time of day, the zones 14 hours ahead of UTC and 12 hours
// behind it are on different dates, so "today" must name two different days
// there. A program that put a zone of its own in place of the user's would
// read and show both in that one zone, and give the same day twice.
TEST(TimeZone, TodayIsTheDayOfTheUsersZone) {
  std::vector<std::string> filterLines;
  for (const std::string zone : {"<+14>-14", "<-12>+12"}) {
    const ProgramRun run = RunProgram({"-f", kStamps, "-s", "today"}, OptionsInZone(zone));
    EXPECT_EQ(run.exitCode, 0) << zone << ": " << run.err;
    const std::vector<std::string> lines = LogLines(run.err);
    ASSERT_GE(lines.size(), 3u) << run.err;
    filterLines.push_back(lines[2]);
  }
  EXPECT_EQ(filterLines[0].rfind("Filter out tasks before ", 0), 0u) << filterLines[0];
  EXPECT_NE(filterLines[0], filterLines[1]);
}

// A local time that the clocks repeat or skip names one instant, however
// the tasks around it and the day of the run read: each case runs with a
// summer stamp before the clock change and with a winter one, on a January
// and on a July day (faked for the program alone).
struct ClockChangeCase {
  const char* name;
  std::string zone;
  std::string start;
  std::string end;
  std::string summer;  // a stamp of the zone's summer offset, outside the period
  std::string winter;  // and one of its winter offset
  std::vector<std::string> stamps;
  std::vector<std::string> reported;
};

void PrintTo(const ClockChangeCase& change, std::ostream* os) { *os << change.name; }

std::string OutlineOf(const std::vector<std::string>& stamps) {
  std::string tasks;
  for (const std::string& stamp : stamps)
    tasks += "<task effort=\"1\" completed=\"" + stamp + "\"><name>" + stamp + "</name></task>";
  return "<varnolt-exchange><outline><task effort=\"1\"><name>Root</name>" + tasks +
         "</task></outline></varnolt-exchange>";
}

class ClockChangeInAnyOrder : public testing::TestWithParam<ClockChangeCase> {};

TEST_P(ClockChangeInAnyOrder, ReportsTheSameTasks) {
  const ClockChangeCase& change = GetParam();
  ASSERT_TRUE(ZoneIsInstalled(change.zone)) << change.zone << " is missing: the zone database (tzdata) is needed";
  ASSERT_TRUE(std::filesystem::exists(VARNOLT_FAKETIME_LIBRARY)) << "faketime is missing (scripts/install-deps.sh)";
  const std::string blocks = ZoneStampBlocks(change.reported);
  for (const std::string& neighbour : {change.summer, change.winter}) {
    std::vector<std::string> stamps{neighbour};
    stamps.insert(stamps.end(), change.stamps.begin(), change.stamps.end());
    const TestFile outline(OutlineOf(stamps));
    for (const std::string day : {"2026-01-15", "2026-07-15"}) {
      const ProgramRun run = RunProgram({"-f", outline.path(), "-s", change.start, "-e", change.end},
                                        OptionsInZone(change.zone, "C", day));
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.out, blocks) << "after " << neighbour << ", run on " << day;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ClockChangeInAnyOrder,
    testing::Values(
        // The end is the first 00:00 of a night that shows 00:00 to 00:59
        // twice, and the stamp half an hour after it.
        ClockChangeCase{"AzoresRepeatedHour", "Atlantic/Azores", "01/15/2007", "10/28/2007", "2006-07-01T12:00:00",
                        "2007-01-01T12:00:00",
                        {"2007-10-27T23:59:59", "2007-10-28T00:30:00", "2007-10-28T01:30:00"},
                        {"2007-10-27T23:59:59"}},
        // 00:00 to 00:29 were skipped: the start and the stamps of the gap
        // are read at +10:00, where 00:00 and 00:30 meet.
        ClockChangeCase{"LordHoweSkippedHalfHour", "Australia/Lord_Howe", "03/01/1981", "03/02/1981",
                        "1981-07-01T12:00:00", "1980-07-01T12:00:00",
                        {"1981-02-28T23:59:59", "1981-03-01T00:00:00", "1981-03-01T00:15:00", "1981-03-01T00:30:00",
                         "1981-03-01T00:30:01"},
                        {"1981-03-01T00:15:00", "1981-03-01T00:30:01"}}),
    [](const testing::TestParamInfo<ClockChangeCase>& info) { return std::string(info.param.name); });

// The fake reaches the program: "today" is the faked day.
TEST(TimeZone, FakedDayIsTodayForTheProgram) {
  const ProgramRun run =
      RunProgram({"-f", kStamps, "-s", "today"}, OptionsInZone("America/New_York", "C", "2026-07-15"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = LogLines(run.err);
  ASSERT_GE(lines.size(), 3u) << run.err;
  EXPECT_EQ(lines[2], "Filter out tasks before 07/15/26");
}

}  // namespace

}  // namespace varnolt::app
