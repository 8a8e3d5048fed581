// Runs of the built program with the options that choose what is reported
// (every top-level task, a depth) and add a history: what they print, and
// how their rejected values end.
#include <gtest/gtest.h>

#include <sstream>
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

namespace {

using Lines = std::vector<std::string>;

const std::string kRule = "---------------------------";
const std::string kThreeTops = FixturePath("app/fixtures/three_tops.xml");
// The test that uses this reads the raw error stream, where other text stands before the message,
// so the leading colon is part of it and only the end of the line is compared.
const char kSyntax[] = ": Error: Incorrect command line syntax, aborting";

std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The length is tested first: if tail were longer, the subtraction of unsigned sizes would wrap
// around and compare would throw out_of_range.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A final newline adds no empty last line, but an empty line inside the text is kept, which the
// history by month relies on to find the gap before its table.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Zone and locale are fixed so that printed days, weeks and numbers do not depend on the machine
// running the tests.
ProgramRun RunWith(const std::vector<std::string>& args) {
  return RunProgram(args, OptionsInZone("America/New_York", "C.UTF-8"));
}

// The blocks of the three top tasks' trees, in document order.
const Lines kKitchen = {
    kRule,
    "|Kitchen",
    "| - Hr needed: 2",
    "|Completed: 38.4615%; Hours: total 13, spent 5, remaining 8",
    kRule,
    "   " + kRule,
    "   |Order the units",
    "   | - Hr needed: 4, Completed on: 09/07/26",
    "   |Completed: 100%; Hours: total 4, spent 4, remaining 0",
    "   " + kRule,
    "   " + kRule,
    "   |Fit the units",
    "   | - Hr needed: 6",
    "   |Completed: 14.2857%; Hours: total 7, spent 1, remaining 6",
    "   " + kRule,
    "      " + kRule,
    "      |Clear the room",
    "      | - Hr needed: 1, Completed on: 09/13/26",
    "      |Completed: 100%; Hours: total 1, spent 1, remaining 0",
    "      " + kRule,
};
// The first five lines are Garden's own block and the rest its sub-task's. Tests take the block by
// position, so a line added to the layout shifts those cuts. Its 7 hours are 4 of its own and 3 of
// the hedge, all spent.
const Lines kGarden = {
    kRule,
    "|Garden",
    "| - Hr needed: 4, Completed on: 09/21/26",
    "|Completed: 100%; Hours: total 7, spent 7, remaining 0",
    kRule,
    "   " + kRule,
    "   |Cut the hedge",
    "   | - Hr needed: 3, Completed on: 09/25/26",
    "   |Completed: 100%; Hours: total 3, spent 3, remaining 0",
    "   " + kRule,
};
const Lines kGarage = {
    kRule, "|Garage", "| - Hr needed: 1", "|Completed: 0%; Hours: total 1, spent 0, remaining 1", kRule,
};
// 13 + 7 + 1 hours, 5 + 7 + 0 of them spent: 12 of 21.
const Lines kSums = {"", "Top-level tasks: 3; Completed: 57.1429%; Hours: total 21, spent 12, remaining 9"};

Lines Concat(std::vector<Lines> parts) {
  Lines lines;
  for (const Lines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

TEST(ReportOptions, WithoutAllTheFirstTopLevelTaskAlone) {
  const ProgramRun run = RunWith({"-f", kThreeTops});
  EXPECT_EQ(run.exitCode, 0);
  // Garden and Garage are left out and so is the line of sums, which belongs to --all. Kitchen has
  // 2 + 4 + 7 = 13 hours with 4 + 1 spent, 38.4615%.
  EXPECT_EQ(run.out, Join(kKitchen));
}

TEST(ReportOptions, AllReportsEveryTopLevelTaskAndTheirSums) {
  const ProgramRun run = RunWith({"-f", kThreeTops, "--all"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Join(Concat({kKitchen, kGarden, kGarage, kSums})));
  EXPECT_EQ(LogLines(run.err), (Lines{"Varnolt Analyzer version 1.2", "Program terminated"}));
}

TEST(ReportOptions, FlatReportOfAllFiltersAcrossEveryTopLevelTask) {
  const ProgramRun run = RunWith({"-f", kThreeTops, "--all", "-s", "09/10/2026"});
  EXPECT_EQ(run.exitCode, 0);
  // A start date keeps completed tasks only: Order the units, done on 09/07/26, is too early, and
  // Kitchen, Fit the units and Garage are open. Those left are not indented, whatever their level.
  // Garden keeps the 7 hours of its whole sub-tree, and the sums stay at 21 hours, not those of
  // the three blocks.
  EXPECT_EQ(run.out, Join(Concat({{kRule, "|Clear the room", "| - Hr needed: 1, Completed on: 09/13/26",
                                   "|Completed: 100%; Hours: total 1, spent 1, remaining 0", kRule},
                                  {kGarden[0], kGarden[1], kGarden[2], kGarden[3], kGarden[4]},
                                  {kRule, "|Cut the hedge", "| - Hr needed: 3, Completed on: 09/25/26",
                                   "|Completed: 100%; Hours: total 3, spent 3, remaining 0", kRule},
                                  kSums})));
}

TEST(ReportOptions, DepthZeroOfAllGivesTheTopsAlone) {
  const ProgramRun run = RunWith({"-f", kThreeTops, "--all", "--depth=0"});
  EXPECT_EQ(run.exitCode, 0);
  // Five lines are one block, so each cut is the top task alone; Garage has no sub-tasks and goes
  // in whole. The hidden levels still count: Kitchen keeps its 13 hours.
  EXPECT_EQ(run.out, Join(Concat({Lines(kKitchen.begin(), kKitchen.begin() + 5),
                                  Lines(kGarden.begin(), kGarden.begin() + 5), kGarage, kSums})));
}

TEST(ReportOptions, DepthBeyondEveryLevelReportsTheWholeTree) {
  // Past the largest long, and past 64 bits, a whole number is still a depth.
  for (const char* depth : {"--depth=2", "--depth=4294967296", "--depth=9223372036854775807",
                            "--depth=9223372036854775808", "--depth=18446744073709551616",
                            "--depth=99999999999999999999"}) {
    // The deepest task lies two levels down, so 2 already shows everything. Larger values would
    // fail if they were cut to fewer bits: 4294967296 is 2 to the 32nd and would become 0 in 32
    // bits, leaving only Kitchen's own block.
    const ProgramRun run = RunWith({"-f", kThreeTops, depth});
    EXPECT_EQ(run.exitCode, 0) << depth;
    EXPECT_EQ(run.out, Join(kKitchen)) << depth;
  }
  // Fifteen lines are three blocks: Kitchen, Order the units and Fit the units. Clear the room
  // lies at level 2 and is dropped.
  EXPECT_EQ(RunWith({"-f", kThreeTops, "--depth=1"}).out,
            Join(Lines(kKitchen.begin(), kKitchen.begin() + 15)));
}

// Weeks 37 and 39 have 4 + 1 and 4 + 3 hours; week 38 none. The bars have
// 75 - 38 columns, 37 for week 39 and 26 (5/7 of 37) for week 37.
TEST(ReportOptions, HistoryByWeekFollowsTheReport) {
  const ProgramRun run = RunWith({"-f", kThreeTops, "--all", "--history=week"});
  EXPECT_EQ(run.exitCode, 0);
  // Week 37 runs from Monday 09/07/26 to Sunday 09/13/26, the days of its two tasks, so both ends
  // of a week are covered. Week 38 keeps its row with the cumulative 5 carried on, and the row
  // ends there without spaces for a bar.
  EXPECT_EQ(run.out, Join(Concat({kKitchen, kGarden, kGarage, kSums,
                                  {"", "Week     Tasks     Hours  Cumulative",
                                   "2026-W37     2         5           5  " + std::string(26, '#'),
                                   "2026-W38     0         0           5",
                                   "2026-W39     2         7          12  " + std::string(37, '#')}})));
}

TEST(ReportOptions, HistoryByMonthOfTheFlatReportIsScaledToTheColumns) {
  // -c 40 leaves 40 - 38 = 2 columns, so the longest bar is ##. Without --all only Kitchen's tree
  // is tallied: 4 + 1 hours in September, none of Garden's 7.
  const ProgramRun run = RunWith({"-f", kThreeTops, "--history=month", "-e", "10/01/2026", "-c", "40"});
  EXPECT_EQ(run.exitCode, 0);
  const Lines lines = SplitLines(run.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
            (Lines{"", "Month    Tasks     Hours  Cumulative", "2026-09      2         5           5  ##"}));
}

// A named period includes its first instant: Garden was completed at the
// midnight that begins week 39.
TEST(ReportOptions, HistoryOfANamedPeriodAcrossEveryTopLevelTask) {
  const ProgramRun run = RunWith({"-f", kThreeTops, "--all", "--period=2026-W39", "--history=week"});
  EXPECT_EQ(run.exitCode, 0);
  // The cumulative column starts within the period: it shows 7, not the 12 of the unfiltered run,
  // since the 5 hours of week 37 are out. The sums line still covers the whole outline.
  EXPECT_EQ(run.out, Join(Concat({Lines(kGarden.begin(), kGarden.begin() + 5),
                                  {kRule, "|Cut the hedge", "| - Hr needed: 3, Completed on: 09/25/26",
                                   "|Completed: 100%; Hours: total 3, spent 3, remaining 0", kRule},
                                  kSums,
                                  {"", "Week     Tasks     Hours  Cumulative",
                                   "2026-W39     2         7           7  " + std::string(37, '#')}})));
}

// The page draws the rows of the history, the empty week included: one
// bar a week, titled with its hours and tasks.
TEST(ReportOptions, HistoryReachesThePage) {
  const ProgramRun run = RunWith({"-f", kThreeTops, "--all", "--history=week", "-o", "html"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* bar : {"<title>2026-W37: 5 h in 2 tasks</title>", "<title>2026-W38: 0 h in 0 tasks</title>",
                          "<title>2026-W39: 7 h in 2 tasks</title>"})
    EXPECT_NE(run.out.find(bar), std::string::npos) << bar;
}

TEST(ReportOptions, UsageTextKeepsItsRowsAndListsTheNewOptionsAfterThem) {
  const ProgramRun run = RunWith({"-h"});
  EXPECT_EQ(run.exitCode, 0);
  const Lines lines = SplitLines(run.err);
  // One synopsis line, nine older rows and at least three newer ones make thirteen; the first ten
  // are cut off by position below.
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[0].rfind("Usage: varnolt-analyzer [-h] [-?] [-v] [-q] [-s <str>] [-e <str>] [-f <str>] [-p] "
                           "[-c <num>] ",
                           0),
            0u)
      << lines[0];
  // npos is the largest size_t, so a missing --history would pass the last comparison as later;
  // that is why it is searched once more on its own.
  const size_t depthInLine = lines[0].find(" [--depth <num>]");
  EXPECT_NE(depthInLine, std::string::npos) << lines[0];
  EXPECT_LT(depthInLine, lines[0].find(" [--all]")) << lines[0];
  EXPECT_LT(lines[0].find(" [--all]"), lines[0].find(" [--history <str>]")) << lines[0];
  EXPECT_NE(lines[0].find(" [--history <str>]"), std::string::npos) << lines[0];
  EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 10),
            (Lines{"  -h, --help        \tshow this help message",
                   "  -?, --help        \tshow this help message",
                   "  -v, --verbose     \tbe verbose",
                   "  -q, --quiet       \tbe quiet",
                   "  -s, --start=<str> \tfilter by start date (mm/dd/yyyy)",
                   "  -e, --end=<str>   \tfilter by end date (mm/dd/yyyy)",
                   "  -f, --file=<str>  \tpath and name of varnolt file",
                   "  -p, --pause       \tpause at the end of the program",
                   "  -c, --colums=<num>\tnumber of colums on the console screen (for text formatting)"}));
  // Searching only behind the first ten lines keeps the synopsis and the older rows out, so these
  // options must come after them.
  const std::string after = Join(Lines(lines.begin() + 10, lines.end()));
  const size_t depth = after.find("  --depth=<num>     \treport only the tasks at most this many levels below");
  const size_t all = after.find("  --all             \treport every top-level task");
  const size_t history = after.find("  --history=<str>   \tadd the hours done in each week or month");
  EXPECT_NE(depth, std::string::npos) << after;
  EXPECT_LT(depth, all) << after;
  EXPECT_LT(all, history) << after;
  EXPECT_NE(history, std::string::npos) << after;
}

struct Rejected {
  const char* name;
  std::vector<std::string> args;
  const char* explanation;  // the line before the last
};

void PrintTo(const Rejected& rejected, std::ostream* os) { *os << rejected.name; }

class RejectedValue : public ::testing::TestWithParam<Rejected> {};

TEST_P(RejectedValue, EndsWithTheUsageAnExplanationAndExitCode1) {
  std::vector<std::string> args = {"-f", kThreeTops};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ProgramRun run = RunWith(args);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.empty()) << run.out;
  const Lines lines = SplitLines(run.err);
  ASSERT_GE(lines.size(), 3u) << run.err;
  EXPECT_EQ(lines[0].rfind("Usage: ", 0), 0u) << run.err;
  EXPECT_EQ(lines[lines.size() - 2], GetParam().explanation) << run.err;
  EXPECT_TRUE(EndsWith(lines.back(), kSyntax)) << run.err;
}

// The wrong depths get different messages: -1 is a number but out of range, while a negative one
// past 64 bits is called not numeric. Positive ones of that size are accepted as depths, so the
// case with x behind the digits shows that the tail is still checked. --depth lacks a value,
// whereas --history= has an empty one and is judged as a word. The words are matched in exact
// case.
INSTANTIATE_TEST_SUITE_P(
    ReportOptions, RejectedValue,
    ::testing::Values(
        Rejected{"NegativeDepth", {"--depth=-1"}, "'-1' is out of range for option 'depth'."},
        Rejected{"DepthNotWhole", {"--depth=1.5"}, "'1.5' is not a correct numeric value for option 'depth'."},
        Rejected{"DepthNotANumber", {"--depth=two"}, "'two' is not a correct numeric value for option 'depth'."},
        Rejected{"DepthWithoutValue", {"--depth"}, "Option 'depth' requires a value."},
        Rejected{"DepthNegativePast64Bits", {"--depth=-99999999999999999999"},
                 "'-99999999999999999999' is not a correct numeric value for option 'depth'."},
        Rejected{"DepthPast64BitsWithATail", {"--depth=99999999999999999999x"},
                 "'99999999999999999999x' is not a correct numeric value for option 'depth'."},
        Rejected{"UnknownHistory", {"--history=year"},
                 "'year' is not a correct value for option 'history': week or month."},
        Rejected{"HistoryInCapitals", {"--history=Week"},
                 "'Week' is not a correct value for option 'history': week or month."},
        Rejected{"EmptyHistory", {"--history="}, "'' is not a correct value for option 'history': week or month."},
        Rejected{"AllWithAValue", {"--all=yes"}, "Unexpected characters following option 'all'."}),
    [](const ::testing::TestParamInfo<Rejected>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace varnolt::app
