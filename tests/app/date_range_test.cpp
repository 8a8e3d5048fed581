// Dates and periods at the edges of the years 1 to 9999: the first and the
// last day are taken, a day beyond them ends the run as an unreadable date,
// never as another year.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/zone_run.h"

namespace varnolt::app {

using support::FixturePath;
using support::LogLines;
using support::OptionsInZone;
using support::ProgramRun;
using support::RunProgram;
using support::ZoneStampBlocks;

namespace {

struct RangeRun {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::vector<std::string> lines;     // the log, without its times of day
  std::vector<std::string> reported;  // the stamps of the tasks reported
};

void PrintTo(const RangeRun& run, std::ostream* os) { *os << run.name; }

class DateRange : public testing::TestWithParam<RangeRun> {};

TEST_P(DateRange, EdgesAreTakenAndTheDaysBeyondRefused) {
  const RangeRun& expected = GetParam();
  std::vector<std::string> args{"-f", FixturePath("app/fixtures/extreme_days.xml")};
  args.insert(args.end(), expected.args.begin(), expected.args.end());
  const ProgramRun run = RunProgram(args, OptionsInZone("America/New_York"));
  EXPECT_EQ(run.exitCode, expected.exitCode) << run.err;
  EXPECT_EQ(LogLines(run.err), expected.lines);
  EXPECT_EQ(run.out, ZoneStampBlocks(expected.reported));
}

const char kBanner[] = "Varnolt Analyzer version 1.2";
const char kFlat[] = "Applying filtering - outline will be flat";
const char kEnd[] = "Program terminated";
const char kBadStart[] = "Error: Can't parse start date, terminating";
const char kBadEnd[] = "Error: Can't parse end date, terminating";
const char kBadPeriod[] = "Error: Can't parse period, terminating";

INSTANTIATE_TEST_SUITE_P(
    Dates, DateRange,
    testing::Values(
        // The dependency's parser would read the year 34463.
        RangeRun{"StartInYear99999", {"-s", "31 Dec 99999"}, 2, {kBadStart}, {}},
        RangeRun{"EndInYear10000", {"-e", "1/1/10000"}, 2, {kBadEnd}, {}},
        RangeRun{"StartInYear0", {"-s", "31 Dec 0"}, 2, {kBadStart}, {}},
        // The parser would read the minus as a separator: the year 44.
        RangeRun{"EndInANegativeYear", {"-e", "Jan 1 -44"}, 2, {kBadEnd}, {}},
        // Monday 9999-12-27 to Sunday 10000-01-02.
        RangeRun{"PeriodIntoYear10000", {"--period=9999-W52"}, 2, {kBadPeriod}, {}},
        RangeRun{"PeriodOfYear0", {"--period=0000"}, 2, {kBadPeriod}, {}},
        RangeRun{"FirstAndLastDays",
                 {"-s", "1/1/1", "-e", "12/31/9999"},
                 0,
                 {kBanner, kFlat, "Filter out tasks before 01/01/01", "Filter out tasks after 12/31/99", kEnd},
                 {"0001-01-01T12:00:00", "9999-12-30T12:00:00"}},
        RangeRun{"PeriodOfTheFirstYear",
                 {"--period=0001"},
                 0,
                 {kBanner, kFlat, "Filter out tasks before 01/01/01", "Filter out tasks after 12/31/01", kEnd},
                 {"0001-01-01T00:00:00", "0001-01-01T12:00:00"}},
        RangeRun{"PeriodOfTheLastDay",
                 {"--period=9999-12-31..9999-12-31"},
                 0,
                 {kBanner, kFlat, "Filter out tasks before 12/31/99", "Filter out tasks after 12/31/99", kEnd},
                 {"9999-12-31T23:59:59"}}),
    [](const testing::TestParamInfo<RangeRun>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace varnolt::app
