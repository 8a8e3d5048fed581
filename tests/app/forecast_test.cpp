// The forecast as a whole run shows it: the same command on the same day
// gives the same bytes, another day the forecast of its own weeks, the
// as-of day in place of the run's, and the options that need a forecast
// or a pace of a sane length refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/zone_run.h"

namespace varnolt::app {

using support::FixturePath;
using support::LastLine;
using support::LogLines;
using support::OptionsInZone;
using support::ProgramRun;
using support::RunProgram;

namespace {

const std::string kOutline = FixturePath("../examples/outline.xml");

ProgramRun RunOn(const std::string& day, const std::vector<std::string>& options) {
  std::vector<std::string> args{"-f", kOutline};
  args.insert(args.end(), options.begin(), options.end());
  return RunProgram(args, OptionsInZone("UTC", "C", day));
}

TEST(ForecastRun, TheSameCommandOnTheSameDayGivesTheSameBytes) {
  for (const char* format : {"text", "json", "html"}) {
    const std::vector<std::string> options{"--forecast", std::string("--format=") + format};
    const ProgramRun first = RunOn("2026-11-20", options);
    const ProgramRun second = RunOn("2026-11-20", options);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("2027-"), std::string::npos) << format;
    EXPECT_TRUE(first.out == second.out) << format;
  }
}

// Two pace weeks, two hours in one and none in the other, and two hours
// remaining: each run is done after the first week with even odds, so the
// day of the 50 % share turns on how the runs' draws fall. Runs that drew
// anything but the same weeks for the same command would give two days
// now and then: eight commands, each the same but for a column count that
// the forecast does not use, run twice.
TEST(ForecastRun, EvenOddsGiveTheSameDayForTheSameCommand) {
  const std::string even = FixturePath("app/fixtures/forecast_even.xml");
  for (int columns = 70; columns < 78; ++columns) {
    const std::vector<std::string> args{"-f", even, "--forecast", "--pace-weeks=2", "--as-of=11/20/2026",
                                        "-c", std::to_string(columns)};
    const ProgramRun first = RunProgram(args, OptionsInZone("UTC"));
    const ProgramRun second = RunProgram(args, OptionsInZone("UTC"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(LastLine(first.out), LastLine(second.out)) << columns;
  }
}

// The example's last completions fall on 3 and 5 November 2026 (week 45),
// an hour each: a pace of one week, the week before the run's, is two
// hours in week 46 and none in week 47. Every run of a single week draws
// it alone, so every share's day is that of the straight line.
TEST(ForecastRun, TwoDaysGiveTheForecastsOfTheirOwnWeeks) {
  const ProgramRun week46 = RunOn("2026-11-10", {"--forecast", "--pace-weeks=1"});
  const ProgramRun week47 = RunOn("2026-11-17", {"--forecast", "--pace-weeks=1"});
  ASSERT_EQ(week46.exitCode, 0) << week46.err;
  ASSERT_EQ(week47.exitCode, 0) << week47.err;
  // 55.5 hours at 2 a week: 28 weeks after the week of 9 November.
  EXPECT_EQ(LastLine(week46.out),
            "Forecast: 55.5 h remaining at 2 h a week (the last week): 2027-05-30 at that pace; done by 2027-05-30 "
            "(50 %), 2027-05-30 (85 %), 2027-05-30 (95 %)");
  EXPECT_EQ(LastLine(week47.out), "Forecast: 55.5 h remaining; no pace yet: nothing was done in the last week");
}

// The as-of day stands for the run's day; a task completed after it was
// still to do on it.
TEST(ForecastRun, AsOfDayTakesThePlaceOfTheRunsDay) {
  const ProgramRun asOf = RunOn("2027-03-01", {"--forecast", "--pace-weeks=1", "--as-of=11/10/2026"});
  ASSERT_EQ(asOf.exitCode, 0) << asOf.err;
  EXPECT_EQ(LastLine(asOf.out), LastLine(RunOn("2026-11-10", {"--forecast", "--pace-weeks=1"}).out));
  const ProgramRun before = RunOn("2027-03-01", {"--forecast", "--as-of=11/04/2026", "--pace-weeks=1"});
  // The hour completed on 5 November is still to do on the 4th.
  EXPECT_EQ(LastLine(before.out), "Forecast: 56.5 h remaining; no pace yet: nothing was done in the last week");
}

// The report itself stays as it is: the forecast comes after it.
TEST(ForecastRun, FollowsTheReportUnchanged) {
  const ProgramRun plain = RunOn("2026-11-20", {"--all", "--history=week"});
  const ProgramRun forecast = RunOn("2026-11-20", {"--all", "--history=week", "--forecast"});
  ASSERT_EQ(forecast.exitCode, 0) << forecast.err;
  ASSERT_GT(forecast.out.size(), plain.out.size());
  EXPECT_EQ(forecast.out.substr(0, plain.out.size()), plain.out);
  EXPECT_EQ(forecast.out.substr(plain.out.size(), 12), "\nForecast: 5");
  EXPECT_EQ(LogLines(forecast.err), LogLines(plain.err));
}

struct Refused {
  std::vector<std::string> options;
  int exitCode;
  std::string lastLog;
  std::string explanation;  // the line before the last of a rejection
};

class ForecastOptions : public testing::TestWithParam<Refused> {};

TEST_P(ForecastOptions, AreRefused) {
  const Refused& refused = GetParam();
  const ProgramRun run = RunOn("2026-11-20", refused.options);
  EXPECT_EQ(run.exitCode, refused.exitCode);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> lines = LogLines(run.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), refused.lastLog);
  if (!refused.explanation.empty()) {
    ASSERT_GE(lines.size(), 2U);
    EXPECT_NE(run.err.find(refused.explanation + "\n"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ForecastOptions,
    testing::Values(
        Refused{{"--as-of=11/10/2026"},
                1,
                "Error: Incorrect command line syntax, aborting",
                "Option 'as-of' cannot be given without option 'forecast'."},
        Refused{{"--pace-weeks=4"},
                1,
                "Error: Incorrect command line syntax, aborting",
                "Option 'pace-weeks' cannot be given without option 'forecast'."},
        Refused{{"--forecast", "--pace-weeks=0"},
                1,
                "Error: Incorrect command line syntax, aborting",
                "'0' is out of range for option 'pace-weeks': 1 to 520 weeks."},
        Refused{{"--forecast", "--pace-weeks=521"},
                1,
                "Error: Incorrect command line syntax, aborting",
                "'521' is out of range for option 'pace-weeks': 1 to 520 weeks."},
        Refused{{"--forecast", "--as-of=31/31/2026"}, 2, "Error: Can't parse as-of date, terminating", ""},
        // Twelve weeks before 20 January of the year 1 begin in the year 0;
        // two do not.
        Refused{{"--forecast", "--as-of=01/20/0001"},
                2,
                "Error: The forecast's weeks would begin before 0001-01-01, terminating",
                ""}));

TEST(ForecastRun, PaceWeeksFromTheFirstCarriedDay) {
  const ProgramRun run = RunOn("2026-11-20", {"--forecast", "--as-of=01/20/0001", "--pace-weeks=2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LastLine(run.out), "Forecast: 97 h remaining; no pace yet: nothing was done in the last 2 weeks");
}

}  // namespace
}  // namespace varnolt::app
