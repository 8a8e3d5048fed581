// Runs of the built program that choose what is reported: the sub-tree of
// one task by its path, the open work, and the order of the tasks; how a
// path that names no task or several ends the run, and which options they
// cannot be given with.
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
// This outline holds two tasks named Paint, /House/Paint and /House/Floor/Paint, and two named
// Walls, /House/Paint/Walls and /Shed/Walls. The cases of ambiguous and nearest paths depend on
// those pairs, so renaming or adding a task there can change their expected messages.
const std::string kSameNames = FixturePath("app/fixtures/same_names.xml");
const std::string kExample = FixturePath("../examples/outline.xml");

ProgramRun RunWith(const std::vector<std::string>& args) {
  return RunProgram(args, OptionsInZone("America/New_York", "C.UTF-8"));
}

std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// One task's block of the text report, `level` levels in.
Lines Block(int level, const std::string& name, const std::string& hours, const std::string& figures) {
  // Each level is three spaces, so level 2 gives six. The level must not be negative: cast to
  // size_t, -1 becomes a huge count and the string constructor throws. Round brackets matter as
  // well, since braces would pick the constructor that takes a list of characters.
  const std::string indent(3 * static_cast<size_t>(level), ' ');
  // Both texts go in as they are: for a completed task hours also holds the date, as in 2,
  // Completed on: 05/10/26, and figures starts with the percentage. Nothing is computed here.
  return {indent + kRule, indent + "|" + name, indent + "| - Hr needed: " + hours,
          indent + "|Completed: " + figures, indent + kRule};
}

Lines Concat(const std::vector<Lines>& parts) {
  Lines lines;
  for (const Lines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// One run and its expected report. The test adds args after its own -f option, and out holds lines
// without newlines, which Join supplies. The name becomes part of the test's name, so it must be
// unique within the suite and made of letters, digits or underscores.
struct Chosen {
  const char* name;
  std::vector<std::string> args;
  Lines out;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// Chosen. Without it a failure would print the bytes of the struct instead of the case's name.
void PrintTo(const Chosen& chosen, std::ostream* os) { *os << chosen.name; }

class ChosenTask : public ::testing::TestWithParam<Chosen> {};

TEST_P(ChosenTask, IsTheTopOfTheReport) {
  std::vector<std::string> args = {"-f", kSameNames};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ProgramRun run = RunWith(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The whole output is compared, so a parent or sibling of the chosen task fails the case. The
  // figures take in tasks that --depth hides: Floor at depth 1 has 6 + 1 + 2 = 9 hours although
  // Sand's 2 are not shown, and 2 of 9 spent is 22.2222%.
  EXPECT_EQ(run.out, Join(GetParam().out));
  EXPECT_EQ(LogLines(run.err).back(), "Program terminated");
}

// The figures by hand: House needs 2 hours, its first Paint 4, which its
// Walls inherits; Floor 6, the Paint below it 1 and its Sand 2; In/Out 3.
// Shed, completed, 8 and its Walls as many; its Door, open, 0.5.
INSTANTIATE_TEST_SUITE_P(
    ReportChoice, ChosenTask,
    ::testing::Values(
        Chosen{"UniqueLeaf", {"--task=Sand"}, Block(0, "Sand", "2, Completed on: 05/10/26",
                                                   "100%; Hours: total 2, spent 2, remaining 0")},
        Chosen{"ThroughSameNamedTasks",
               {"--task=House/Floor/Paint"},
               Concat({Block(0, "Paint", "1", "66.6667%; Hours: total 3, spent 2, remaining 1"),
                       Block(1, "Sand", "2, Completed on: 05/10/26", "100%; Hours: total 2, spent 2, remaining 0")})},
        // Its hours are those it inherits from Shed.
        Chosen{"InheritedHours", {"--task=/Shed/Walls"},
               Block(0, "Walls", "8, Completed on: 06/01/26", "100%; Hours: total 8, spent 8, remaining 0")},
        Chosen{"EscapedSlash", {"--task=House/In\\/Out"},
               Block(0, "In/Out", "3", "0%; Hours: total 3, spent 0, remaining 3")},
        Chosen{"DepthFromTheChosenTask",
               {"--task=/House/Floor", "--depth=1"},
               Concat({Block(0, "Floor", "6", "22.2222%; Hours: total 9, spent 2, remaining 7"),
                       Block(1, "Paint", "1", "66.6667%; Hours: total 3, spent 2, remaining 1")})},
        // Walls inherits the 4 hours of its Paint, not those of the top.
        Chosen{"PeriodFiltersTheSubTree", {"--task=House/Paint", "--period=2026-05"},
               Block(0, "Walls", "4, Completed on: 05/04/26", "100%; Hours: total 4, spent 4, remaining 0")},
        // A completed task with open work below it is shown as it is.
        Chosen{"OpenWorkOfACompletedTask",
               {"--task=Shed", "--open"},
               Concat({Block(0, "Shed", "8, Completed on: 06/02/26",
                             "96.9697%; Hours: total 16.5, spent 16, remaining 0.5"),
                       Block(1, "Door", "0.5", "0%; Hours: total 0.5, spent 0, remaining 0.5")})}),
    [](const ::testing::TestParamInfo<Chosen>& info) { return std::string(info.param.name); });

TEST(ReportChoice, ChosenTaskIsTheTopOfEveryFormat) {
  const ProgramRun csv = RunWith({"-f", kSameNames, "--task=House/Floor", "-o", "csv"});
  EXPECT_EQ(csv.exitCode, 0);
  const ProgramRun whole = RunWith({"-f", kSameNames, "-o", "csv"});
  // The rows of Floor and below, one level up, are the rows of the whole
  // outline's Floor and below.
  std::istringstream chosenRows(csv.out), wholeRows(whole.out);
  Lines chosen, all;
  for (std::string row; std::getline(chosenRows, row);) chosen.push_back(row);
  for (std::string row; std::getline(wholeRows, row);) all.push_back(row);
  // Header, Floor, Paint and Sand make four rows. These two checks are ASSERTs because the lines
  // below index into both vectors and would read past the end of shorter ones.
  ASSERT_EQ(chosen.size(), 4u) << csv.out;
  ASSERT_GE(all.size(), 7u) << whole.out;
  EXPECT_EQ(chosen[0], all[0]);  // the header
  for (const std::string& row : {chosen[1], chosen[2], chosen[3]}) EXPECT_NE(row.find(","), std::string::npos);
  EXPECT_NE(chosen[1].find("Floor"), std::string::npos) << chosen[1];
  EXPECT_NE(chosen[3].find("Sand"), std::string::npos) << chosen[3];
  const ProgramRun json = RunWith({"-f", kSameNames, "--task=Sand", "-o", "json"});
  EXPECT_EQ(json.exitCode, 0);
  // With the quotes in the search only a whole JSON string matches. Sand lies below House, so the
  // absence of House shows that the ancestors of the chosen task are left out.
  EXPECT_NE(json.out.find("\"Sand\""), std::string::npos) << json.out;
  EXPECT_EQ(json.out.find("\"House\""), std::string::npos) << json.out;
}

struct Unfound {
  const char* name;
  std::vector<std::string> args;
  Lines log;
};

void PrintTo(const Unfound& unfound, std::ostream* os) { *os << unfound.name; }

class UnfoundTask : public ::testing::TestWithParam<Unfound> {};

// As for an unreadable date: the message at error level, exit code 2, no
// report; the document was read first, so the banner and the filter lines
// come before it.
TEST_P(UnfoundTask, EndsTheRunWithExitCode2) {
  std::vector<std::string> args = {"-f", kSameNames};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ProgramRun run = RunWith(args);
  // Exit code 2 marks a command line that was accepted but whose path does not name exactly one
  // task; the refused options further down end with 1.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  // Comparing the whole log also shows that Program terminated does not follow the error, as it
  // does after a report.
  EXPECT_EQ(LogLines(run.err), GetParam().log);
}

// A path without a leading / may begin at any level, but its names must follow each other
// directly: House/Walls fails because Paint lies between, and the tasks whose last name fits are
// offered. Roof fits none, so its message ends early. The period does not narrow the search: of
// the two Walls only the one finished on 05/04/26 falls in May, yet both are counted.
INSTANTIATE_TEST_SUITE_P(
    ReportChoice, UnfoundTask,
    ::testing::Values(
        Unfound{"Missing", {"--task=Roof"},
                {"Varnolt Analyzer version 1.2", "Error: No task has the path 'Roof', terminating"}},
        Unfound{"MissingWithTheNearest",
                {"--task=House/Walls"},
                {"Varnolt Analyzer version 1.2",
                 "Error: No task has the path 'House/Walls', terminating; the nearest: '/House/Paint/Walls', "
                 "'/Shed/Walls'"}},
        Unfound{"Ambiguous",
                {"--task=Paint"},
                {"Varnolt Analyzer version 1.2",
                 "Error: 2 tasks have the path 'Paint', terminating; name one by its path: '/House/Paint', "
                 "'/House/Floor/Paint'"}},
        Unfound{"AmbiguousInAPeriod",
                {"--task=Walls", "--period=2026-05"},
                {"Varnolt Analyzer version 1.2", "Applying filtering - outline will be flat",
                 "Filter out tasks before 05/01/26", "Filter out tasks after 05/31/26",
                 "Error: 2 tasks have the path 'Walls', terminating; name one by its path: '/House/Paint/Walls', "
                 "'/Shed/Walls'"}}),
    [](const ::testing::TestParamInfo<Unfound>& info) { return std::string(info.param.name); });

struct Refused {
  const char* name;
  std::vector<std::string> args;
  const char* explanation;  // the line before the last
};

void PrintTo(const Refused& refused, std::ostream* os) { *os << refused.name; }

class RefusedChoice : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedChoice, EndsWithTheUsageAnExplanationAndExitCode1) {
  std::vector<std::string> args = {"-f", kSameNames};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ProgramRun run = RunWith(args);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  const Lines log = LogLines(run.err);
  // Usage text, explanation and closing error need at least three lines; the ASSERT guards the
  // index size() - 2 below, which would wrap around on an empty log.
  ASSERT_GE(log.size(), 3u) << run.err;
  EXPECT_EQ(log.front().rfind("Usage: ", 0), 0u) << run.err;
  EXPECT_EQ(log[log.size() - 2], GetParam().explanation) << run.err;
  EXPECT_EQ(log.back(), "Error: Incorrect command line syntax, aborting");
}

// In these literals each backslash is written twice: the lone one is In\Out, where \O is no known
// escape. House//Paint has an empty name between its slashes. Both orders of --task and --all give
// the same text, so the check does not depend on which comes first. Order names are matched in
// exact case: -Name is refused for its capital, the - in front being allowed.
INSTANTIATE_TEST_SUITE_P(
    ReportChoice, RefusedChoice,
    ::testing::Values(
        Refused{"TaskWithAll", {"--task=House", "--all"}, "Option 'task' cannot be given with option 'all'."},
        Refused{"AllAfterTask", {"--all", "--task=House"}, "Option 'task' cannot be given with option 'all'."},
        Refused{"EmptyName", {"--task=House//Paint"},
                "'House//Paint' is not a task path for option 'task': names joined by /, a / in a name written \\/ "
                "and a backslash \\\\."},
        Refused{"LoneBackslash", {"--task=In\\Out"},
                "'In\\Out' is not a task path for option 'task': names joined by /, a / in a name written \\/ and a "
                "backslash \\\\."},
        Refused{"OpenInAPeriod", {"--open", "--period=2026"},
                "Option 'open' cannot be given with option 's', 'e' or 'period': a completion period and open work "
                "exclude each other."},
        Refused{"OpenFromADate", {"-s", "01/01/2026", "--open"},
                "Option 'open' cannot be given with option 's', 'e' or 'period': a completion period and open work "
                "exclude each other."},
        // A combination is refused before a date is read.
        Refused{"OpenBeforeAnUnreadableDate", {"-e", "never", "--open"},
                "Option 'open' cannot be given with option 's', 'e' or 'period': a completion period and open work "
                "exclude each other."},
        Refused{"OpenWithHistory", {"--open", "--history=week"},
                "Option 'open' cannot be given with option 'history': open work has no completed hours to tally."},
        Refused{"UnknownOrder", {"--sort=size"},
                "'size' is not an order for option 'sort': completed, date, hours, remaining or name, behind a - "
                "to reverse it."},
        Refused{"OrderInCapitals", {"--sort=-Name"},
                "'-Name' is not an order for option 'sort': completed, date, hours, remaining or name, behind a - "
                "to reverse it."}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// The open work of the example outline, every task of it open but those
// left out, which are completed; the figures by hand from its efforts.
TEST(ReportChoice, OpenWorkOfTheExample) {
  const ProgramRun run = RunWith({"-f", kExample, "--open"});
  EXPECT_EQ(run.exitCode, 0);
  // Completed tasks are missing from the list but not from the sums. The top's own 4 hours and the
  // five sub-trees shown come to 4 + 13.5 + 36.5 + 33 + 6 + 1 = 94 of its 97; the other 3, already
  // spent, belong to completed work left out. Spent is then 6.5 + 19 + 11 + 2 + 3 = 41.5, which is
  // 42.7835%.
  EXPECT_EQ(run.out,
            Join(Concat({
                Block(0, "Move the workshop to the new building", "4",
                      "42.7835%; Hours: total 97, spent 41.5, remaining 55.5"),
                Block(1, "Plan the floor layout", "6", "48.1481%; Hours: total 13.5, spent 6.5, remaining 7"),
                Block(2, "Print the final plan for the movers", "1", "0%; Hours: total 1, spent 0, remaining 1"),
                Block(1, "Power, light and network", "8", "52.0548%; Hours: total 36.5, spent 19, remaining 17.5"),
                Block(2, "Network cabling", "8", "17.3913%; Hours: total 11.5, spent 2, remaining 9.5"),
                Block(3, "Patch panel and labels", "1.5", "0%; Hours: total 1.5, spent 0, remaining 1.5"),
                Block(1, "Move the machines", "6", "33.3333%; Hours: total 33, spent 11, remaining 22"),
                Block(2, "Lathe and mill", "10", "20%; Hours: total 20, spent 4, remaining 16"),
                Block(3, "Level and test cut in the new room", "6", "0%; Hours: total 6, spent 0, remaining 6"),
                Block(1, "Tell customers and suppliers", "2", "33.3333%; Hours: total 6, spent 2, remaining 4"),
                Block(2, "Open day for customers", "2", "0%; Hours: total 2, spent 0, remaining 2"),
                Block(1, "Hand back the keys of the old workshop", "1", "0%; Hours: total 1, spent 0, remaining 1"),
            })));
}

// Each task's sub-tasks by their own hours, most first, every sub-tree
// whole behind its task.
TEST(ReportChoice, SortedSubTasksOfTheExample) {
  const ProgramRun run = RunWith({"-f", kExample, "--task=Move the machines", "--sort=-hours"});
  EXPECT_EQ(run.exitCode, 0);
  // Sorting is done among the sub-tasks of one task: 10, 5, 2 at level 1 and 6, 4 at level 2.
  // Drain coolant, with 4 hours, still comes before Hand tools with 5, because it belongs to the
  // sub-tree of Lathe and mill.
  EXPECT_EQ(run.out,
            Join(Concat({
                Block(0, "Move the machines", "6", "33.3333%; Hours: total 33, spent 11, remaining 22"),
                Block(1, "Lathe and mill", "10", "20%; Hours: total 20, spent 4, remaining 16"),
                Block(2, "Level and test cut in the new room", "6", "0%; Hours: total 6, spent 0, remaining 6"),
                Block(2, "Drain coolant and secure the carriages", "4, Completed on: 10/20/26",
                      "100%; Hours: total 4, spent 4, remaining 0"),
                Block(1, "Hand tools and storage racks", "5, Completed on: 10/21/26",
                      "100%; Hours: total 5, spent 5, remaining 0"),
                Block(1, "Book the crane and the R&D van", "2, Completed on: 10/12/26",
                      "100%; Hours: total 2, spent 2, remaining 0"),
            })));
}

TEST(ReportChoice, UsageTextListsTheChoicesAfterTheOtherOptions) {
  const ProgramRun run = RunWith({"-h"});
  EXPECT_EQ(run.exitCode, 0);
  const std::string& usage = run.err;
  const size_t history = usage.find("  --history=<str>   \t");
  const size_t task = usage.find("  --task=<str>      \treport the sub-tree of one task");
  const size_t open = usage.find("  --open            \treport only the tasks not completed");
  const size_t sort = usage.find("  --sort=<str>      \torder the tasks");
  // find gives npos, the largest size_t, for a missing text. A missing task or open row therefore
  // fails one of the comparisons, but a missing sort row would pass as greater than open, so it
  // has its own check.
  ASSERT_NE(history, std::string::npos) << usage;
  EXPECT_LT(history, task) << usage;
  EXPECT_LT(task, open) << usage;
  EXPECT_LT(open, sort) << usage;
  EXPECT_NE(sort, std::string::npos) << usage;
  // The three choices are sought as one string, so they must stand together and in this order in
  // the synopsis. npos would again count as later, hence the ASSERT before the comparison.
  const size_t synopsisHistory = usage.find(" [--history <str>]");
  const size_t synopsisChoices = usage.find(" [--task <str>] [--open] [--sort <str>]");
  ASSERT_NE(synopsisChoices, std::string::npos) << usage;
  EXPECT_LT(synopsisHistory, synopsisChoices) << usage;
}

}  // namespace
}  // namespace varnolt::app
