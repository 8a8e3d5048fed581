// Runs with a named period: the filter lines name its first and last days,
// and the tasks completed from the first day's midnight to the end of the
// last day are reported, both ends included.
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

const std::string kStamps = FixturePath("app/fixtures/zone_stamps.xml");
ProgramRun RunInNewYork(const std::vector<std::string>& args, const std::string& day = "") {
  return RunProgram(args, OptionsInZone("America/New_York", "C", day));
}

struct PeriodRun {
  const char* name;
  std::vector<std::string> args;
  std::string day;  // the faked day of the run, or none
  std::string firstDay, lastDay;
  std::vector<std::string> reported;
};

void PrintTo(const PeriodRun& run, std::ostream* os) { *os << run.name; }

class PeriodReport : public testing::TestWithParam<PeriodRun> {};

TEST_P(PeriodReport, ReportsTheWholeDays) {
  const PeriodRun& expected = GetParam();
  std::vector<std::string> args{"-f", kStamps};
  args.insert(args.end(), expected.args.begin(), expected.args.end());
  const ProgramRun run = RunInNewYork(args, expected.day);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, ZoneStampBlocks(expected.reported));
  EXPECT_EQ(LogLines(run.err),
            (std::vector<std::string>{"Varnolt Analyzer version 1.2", "Applying filtering - outline will be flat",
                                      "Filter out tasks before " + expected.firstDay,
                                      "Filter out tasks after " + expected.lastDay, "Program terminated"}));
}

INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodReport,
    testing::Values(
        // Both ends of the range are in, to the second; the next day's
        // midnight is not.
        PeriodRun{"Range",
                  {"--period=2026-03-15..2026-03-19"},
                  "",
                  "03/15/26",
                  "03/19/26",
                  {"2026-03-15T00:00:00", "2026-03-15T00:00:01", "2026-03-19T23:59:59"}},
        // A day of 23 hours.
        PeriodRun{"SpringForwardDay",
                  {"--period", "2026-03-08..2026-03-08"},
                  "",
                  "03/08/26",
                  "03/08/26",
                  {"2026-03-08T00:00:00", "2026-03-08T00:00:01", "2026-03-08T01:59:59", "2026-03-08T03:00:00",
                   "2026-03-08T23:59:59"}},
        PeriodRun{"YesterdayOfAFakedDay",
                  {"--period=yesterday"},
                  "2026-11-02",
                  "11/01/26",
                  "11/01/26",
                  {"2026-11-01T00:00:01", "2026-11-01T23:59:59"}},
        PeriodRun{"IsoWeek", {"--period=2026-W45"}, "", "11/02/26", "11/08/26", {"2026-11-02T00:00:00"}}),
    [](const testing::TestParamInfo<PeriodRun>& info) { return std::string(info.param.name); });

// Where the clocks skip a whole day, a period of it has no instant at all:
// its first day's midnight is read as the next day's, and the end of its
// last day is the end of the day before. The filter lines still name the
// days as the period gives them, and the tasks are those of its instants.
struct SkippedDayRun {
  const char* name;
  const char* zone;
  const char* period;
  std::string firstDay, lastDay;
  std::vector<std::string> reported;
};

void PrintTo(const SkippedDayRun& run, std::ostream* os) { *os << run.name; }

class SkippedDayPeriod : public testing::TestWithParam<SkippedDayRun> {};

TEST_P(SkippedDayPeriod, FilterLinesNameTheDaysGiven) {
  const SkippedDayRun& expected = GetParam();
  const ProgramRun run = RunProgram({"-f", FixturePath("app/fixtures/skipped_days.xml"),
                                     std::string("--period=") + expected.period},
                                    OptionsInZone(expected.zone));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, ZoneStampBlocks(expected.reported));
  EXPECT_EQ(LogLines(run.err),
            (std::vector<std::string>{"Varnolt Analyzer version 1.2", "Applying filtering - outline will be flat",
                                      "Filter out tasks before " + expected.firstDay,
                                      "Filter out tasks after " + expected.lastDay, "Program terminated"}));
}

INSTANTIATE_TEST_SUITE_P(
    Periods, SkippedDayPeriod,
    testing::Values(
        SkippedDayRun{"ApiaSkippedDay", "Pacific/Apia", "2011-12-30..2011-12-30", "12/30/11", "12/30/11", {}},
        SkippedDayRun{"ApiaEndingOnTheSkippedDay",
                      "Pacific/Apia",
                      "2011-12-29..2011-12-30",
                      "12/29/11",
                      "12/30/11",
                      {"2011-12-29T00:00:00", "2011-12-29T23:59:59"}},
        SkippedDayRun{"ApiaStartingOnTheSkippedDay",
                      "Pacific/Apia",
                      "2011-12-30..2011-12-31",
                      "12/30/11",
                      "12/31/11",
                      {"2011-12-31T00:00:00", "2011-12-31T23:59:59"}},
        SkippedDayRun{"KiritimatiSkippedDay", "Pacific/Kiritimati", "1994-12-31..1994-12-31", "12/31/94",
                      "12/31/94", {}},
        SkippedDayRun{"KiritimatiEndingOnTheSkippedDay",
                      "Pacific/Kiritimati",
                      "1994-12-30..1994-12-31",
                      "12/30/94",
                      "12/31/94",
                      {"1994-12-30T23:59:59"}},
        SkippedDayRun{"KwajaleinSkippedDay", "Pacific/Kwajalein", "1993-08-21..1993-08-21", "08/21/93", "08/21/93",
                      {}},
        SkippedDayRun{"KwajaleinStartingOnTheSkippedDay",
                      "Pacific/Kwajalein",
                      "1993-08-21..1993-08-22",
                      "08/21/93",
                      "08/22/93",
                      {"1993-08-22T00:00:00"}}),
    [](const testing::TestParamInfo<SkippedDayRun>& info) { return std::string(info.param.name); });

// A rejected combination says why, between the usage text and the end.
TEST(Period, WithADateSaysWhy) {
  const ProgramRun run = RunInNewYork({"-f", kStamps, "--period=2026-03", "-e", "03/01/2026"});
  EXPECT_EQ(run.exitCode, 1);
  const size_t usage = run.err.find("Usage:");
  const size_t why = run.err.find("Option 'period' cannot be given with option 's' or 'e'.\n");
  const size_t end = run.err.find("Error: Incorrect command line syntax, aborting");
  ASSERT_NE(why, std::string::npos) << run.err;
  EXPECT_LT(usage, why);
  EXPECT_LT(why, end);
  EXPECT_NE(end, std::string::npos);
}

}  // namespace

}  // namespace varnolt::app
