// The report on standard output, run through the built binary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/address_sanitizer.h"
#include "support/run_program.h"
#include "support/test_file.h"

namespace varnolt::app {

using support::FixturePath;
using support::LogLines;
using support::ProgramRun;
using support::ProgramOptions;
using support::RunProgram;
using support::StandardOutput;
using support::TestFile;

namespace {

// Ends every line with a newline, the last one too, so a text built here matches a report whose
// last rule is also ended by one. No lines give an empty text.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The names of the reported tasks: the line after each opening rule.
std::vector<std::string> BlockNames(const std::string& out) {
  // Opening and closing rules look the same, so a block is known by parity: each rule flips
  // `inside`, and the first line after an opening one is taken as the name. Names come out in the
  // order of the report, repeats included.
  std::vector<std::string> names;
  bool inside = false;
  bool named = false;
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    // Searching within the line, not comparing the whole of it, lets an indented rule count as
    // well.
    if (line.find("---------------------------") != std::string::npos) {
      inside = !inside;
      // Reset at every rule, or the second block's name would be passed over as already read.
      named = false;
    } else if (inside && !named) {
      // Cuts the indent and the bar: "   |Early" gives "Early". In a line without a bar, `npos +
      // 1` wraps to 0 and the whole line is kept.
      names.push_back(line.substr(line.find('|') + 1));
      named = true;
    }
    start = end + 1;
  }
  return names;
}

// BlockNames looks for the same dashes by a literal of its own, so a change of the rule must be
// made in both places.
const std::string kRule = "---------------------------";
// Shared by the outline, flat and period tests: a change to a task in this fixture alters the
// names, dates or hours that all of them expect.
const std::string kTree = FixturePath("app/fixtures/tree.xml");

// The hours of a task include those of its sub-tasks. Early is 4 + 1 = 5 and Open 3 + 2 = 5, so
// Root is 2 + 5 + 5 = 12 with 5 + 2 = 7 spent, and 7 / 12 gives 58.3333%. Each level adds three
// spaces to every line of its block, rules included. Early's notes are not expected here; they
// belong to the flat report below.
TEST(Report, IndentedOutlineOfTheFirstTopLevelTask) {
  const ProgramRun run = RunProgram({"-f", kTree});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Join({
                         kRule,
                         "|Root",
                         "| - Hr needed: 2",
                         "|Completed: 58.3333%; Hours: total 12, spent 7, remaining 5",
                         kRule,
                         "   " + kRule,
                         "   |Early",
                         "   | - Hr needed: 4, Completed on: 03/10/26",
                         "   |Completed: 100%; Hours: total 5, spent 5, remaining 0",
                         "   " + kRule,
                         "      " + kRule,
                         "      |Midnight",
                         "      | - Hr needed: 1, Completed on: 03/20/26",
                         "      |Completed: 100%; Hours: total 1, spent 1, remaining 0",
                         "      " + kRule,
                         "   " + kRule,
                         "   |Open",
                         "   | - Hr needed: 3",
                         "   |Completed: 40%; Hours: total 5, spent 2, remaining 3",
                         "   " + kRule,
                         "      " + kRule,
                         "      |Late",
                         "      | - Hr needed: 2, Completed on: 03/25/26",
                         "      |Completed: 100%; Hours: total 2, spent 2, remaining 0",
                         "      " + kRule,
                     }));
  // The log goes to standard error, so the comparison above sees the report alone.
  EXPECT_EQ(LogLines(run.err), (std::vector<std::string>{"Varnolt Analyzer version 1.2", "Program terminated"}));
}

// A period turns the outline into a flat list. Root and Open have no completion date and drop out,
// and Late, completed on 03/25/26, lies past the end. Figures still cover the whole sub-tree:
// Early keeps its total of 5 although Midnight, which adds 1 of it, has a block of its own.
// Midnight has no notes and so gets no "Notes:" line.
TEST(Report, FlatReportWithNotesSplitAtCarriageReturns) {
  const ProgramRun run = RunProgram({"-f", kTree, "-s", "03/01/2026", "-e", "03/21/2026"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Join({
                         kRule,
                         "|Early",
                         "| - Hr needed: 4, Completed on: 03/10/26",
                         "|Completed: 100%; Hours: total 5, spent 5, remaining 0",
                         "|Notes:",
                         "|first line",
                         "|second line",
                         "|",
                         "|another note",
                         kRule,
                         kRule,
                         "|Midnight",
                         "| - Hr needed: 1, Completed on: 03/20/26",
                         "|Completed: 100%; Hours: total 1, spent 1, remaining 0",
                         kRule,
                     }));
  EXPECT_EQ(LogLines(run.err),
            (std::vector<std::string>{"Varnolt Analyzer version 1.2", "Applying filtering - outline will be flat",
                                      "Filter out tasks before 03/01/26", "Filter out tasks after 03/21/26",
                                      "Program terminated"}));
}

// One run over the tree: `dates` are the arguments put after the input, `reported` the block names
// in report order, and `filterLines` the log lines that tell the period, start before end.
struct Period {
  const char* name;
  std::vector<std::string> dates;
  std::vector<std::string> reported;
  std::vector<std::string> filterLines;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name in its
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const Period& period, std::ostream* os) { *os << period.name; }

class FlatReport : public ::testing::TestWithParam<Period> {};

TEST_P(FlatReport, HoldsTheTasksCompletedStrictlyInsideThePeriod) {
  std::vector<std::string> args{"-f", kTree};
  args.insert(args.end(), GetParam().dates.begin(), GetParam().dates.end());
  const ProgramRun run = RunProgram(args);
  EXPECT_EQ(run.exitCode, 0);
  // Compares names and their order, not figures; a period that holds no task expects an empty
  // report, which gives no names.
  EXPECT_EQ(BlockNames(run.out), GetParam().reported);
  // Looks for a space right after a line end, so it covers the lines after the first.
  EXPECT_EQ(run.out.find("\n "), std::string::npos) << "a flat block is not indented";
  // The period's lines stand between the notice of filtering and the closing line, and the whole
  // log is compared, so an extra or missing message fails too.
  std::vector<std::string> log{"Varnolt Analyzer version 1.2", "Applying filtering - outline will be flat"};
  log.insert(log.end(), GetParam().filterLines.begin(), GetParam().filterLines.end());
  log.push_back("Program terminated");
  EXPECT_EQ(LogLines(run.err), log);
}

// A date stands for the start of its day and both bounds are exclusive. Midnight, completed at the
// first instant of 03/20, is left out by a start and by an end of that date. A start of 03/10
// keeps Early, completed later that day, while an end of 03/25 drops Late, completed during it. An
// empty or reversed period is no error: the run succeeds and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Report, FlatReport,
    ::testing::Values(
        Period{"StartOnly", {"-s", "03/15/2026"}, {"Midnight", "Late"}, {"Filter out tasks before 03/15/26"}},
        Period{"EndOnly", {"-e", "03/25/2026"}, {"Early", "Midnight"}, {"Filter out tasks after 03/25/26"}},
        Period{"Both",
               {"-s", "03/10/2026", "-e", "03/26/2026"},
               {"Early", "Midnight", "Late"},
               {"Filter out tasks before 03/10/26", "Filter out tasks after 03/26/26"}},
        Period{"StartAtTheCompletionInstant", {"-s", "03/20/2026"}, {"Late"}, {"Filter out tasks before 03/20/26"}},
        Period{"EndAtTheCompletionInstant", {"-e", "03/20/2026"}, {"Early"}, {"Filter out tasks after 03/20/26"}},
        Period{"StartEqualsEnd",
               {"-s", "03/20/2026", "-e", "03/20/2026"},
               {},
               {"Filter out tasks before 03/20/26", "Filter out tasks after 03/20/26"}},
        Period{"StartAfterEnd",
               {"-s", "03/26/2026", "-e", "03/01/2026"},
               {},
               {"Filter out tasks before 03/26/26", "Filter out tasks after 03/01/26"}}),
    [](const ::testing::TestParamInfo<Period>& info) { return std::string(info.param.name); });

// Names of the descent and of "name" and "effort" are read in any letter
// case; "task" and "note" below a task only as written.
const char kLetterCase[] =
    "<?xml version='1.0'?><Varnolt-Exchange><OUTLINE><Task Effort='1'><NAME>Top</NAME>"
    "<Task effort='5'><name>Hidden</name></Task>"
    "<task EFFORT='0.5' completed='2026-01-01T08:00:00'><Name>Shown</Name><Note>not a note</Note>"
    "<note>a note</note></task></Task></OUTLINE></Varnolt-Exchange>";

// An effort unit is two hours: Top has 1 * 2 = 2 and Shown 0.5 * 2 = 1, so the total is 3 with 1
// spent, 33.3333%. Hidden, a "Task" below a task, would add 10 hours and a block if it were read.
TEST(Report, LetterCaseOfNamesInTheIndentedOutline) {
  const TestFile input(kLetterCase);
  const ProgramRun run = RunProgram({"-f", input.path()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Join({kRule, "|Top", "| - Hr needed: 2", "|Completed: 33.3333%; Hours: total 3, spent 1, remaining 2",
                           kRule, "   " + kRule, "   |Shown", "   | - Hr needed: 1, Completed on: 01/01/26",
                           "   |Completed: 100%; Hours: total 1, spent 1, remaining 0", "   " + kRule}));
}

// Notes are printed in the flat report and not in the outline, so an end date is given to bring
// them out. Top has no completion date and gets no block.
TEST(Report, LetterCaseOfNotesInTheFlatReport) {
  const TestFile input(kLetterCase);
  const ProgramRun run = RunProgram({"-f", input.path(), "-e", "01/02/2026"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Join({kRule, "|Shown", "| - Hr needed: 1, Completed on: 01/01/26",
                           "|Completed: 100%; Hours: total 1, spent 1, remaining 0", "|Notes:", "|a note", kRule}));
}

// The bad date has a space where the "T" belongs and sits four levels below Top. Fine comes
// earlier, has a valid date and lies inside the period, yet nothing may be written: the dates of
// the whole tree must be checked before the first block goes out. The log ends with the error,
// without "Program terminated".
TEST(Report, BadCompletionDateDeepInTheTreeStopsBeforeAnyBlock) {
  const TestFile input(
      "<?xml version='1.0'?><varnolt-exchange><outline><task><name>Top</name>"
      "<task completed='2026-01-01T00:00:00'><name>Fine</name></task>"
      "<task><task><task><name>Bad</name><task completed='2026-01-01 00:00:00'/></task></task></task>"
      "</task></outline></varnolt-exchange>");
  const ProgramRun run = RunProgram({"-f", input.path(), "-s", "01/01/2000"});
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(LogLines(run.err),
            (std::vector<std::string>{"Varnolt Analyzer version 1.2", "Applying filtering - outline will be flat",
                                      "Filter out tasks before 01/01/00",
                                      "Error: Can't parse completion date, terminating"}));
  // A run that ends with a fatal message stays up for at least five seconds, so this test takes at
  // least as long.
  EXPECT_GE(run.seconds, 5.0);
}

// Neither the declaration nor lower case in the root's name is required. The effort of 0.25 gives
// 0.5 hours, printed without padding zeros.
TEST(Report, ExchangeElementWithoutDeclaration) {
  const TestFile input("<VARNOLT-EXCHANGE><outline><task effort='0.25'><name>Alone</name></task></outline>"
                        "</VARNOLT-EXCHANGE>");
  const ProgramRun run = RunProgram({"-f", input.path()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Join({kRule, "|Alone", "| - Hr needed: 0.5",
                           "|Completed: 0%; Hours: total 0.5, spent 0, remaining 0.5", kRule}));
}

// An input in which the outline cannot be found, with the name that its case gets in the test's
// output.
struct Document {
  const char* name;
  const char* text;
};

void PrintTo(const Document& document, std::ostream* os) { *os << document.name; }

class WithoutOutline : public ::testing::TestWithParam<Document> {};

// The path is part of the expected message, so the input must be named by the same `input.path()`
// in both. Each case waits out the five seconds of a fatal end.
TEST_P(WithoutOutline, EndsWithAFatalMessage) {
  // A percent sign in the path shows that the message is logged as it stands.
  const TestFile input(GetParam().text, "-100%s.xml");
  const ProgramRun run = RunProgram({"-f", input.path()});
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(LogLines(run.err), (std::vector<std::string>{"Varnolt Analyzer version 1.2",
                                                         "Error: No outline found in file '" + input.path() +
                                                             "', terminating"}));
  EXPECT_GE(run.seconds, 5.0);
}

// The outline must be a child of the exchange element and its name must match in full: an outline
// under another root, a task right under the root and an element "outlines" all fail alike.
INSTANTIATE_TEST_SUITE_P(
    Report, WithoutOutline,
    ::testing::Values(
        Document{"NoExchange", "<?xml version='1.0'?><exchange><outline><task/></outline></exchange>"},
        Document{"NoOutline", "<?xml version='1.0'?><varnolt-exchange><task/></varnolt-exchange>"},
        Document{"NoOutlineNoDeclaration", "<varnolt-exchange><outlines><task/></outlines></varnolt-exchange>"}),
    [](const ::testing::TestParamInfo<Document>& info) { return std::string(info.param.name); });

// An outline that is present but holds no task is a success with an empty report, unlike a missing
// one, which is fatal. The task inside "tasks" is not searched for, since it is no direct child of
// the outline.
TEST(Report, OutlineWithoutTasksIsEmpty) {
  const TestFile input("<?xml version='1.0'?><varnolt-exchange><outline><tasks><task/></tasks></outline>"
                        "</varnolt-exchange>");
  const ProgramRun run = RunProgram({"-f", input.path()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(LogLines(run.err), (std::vector<std::string>{"Varnolt Analyzer version 1.2", "Program terminated"}));
}

// With no room beside the indent and the bar, every piece holds one character.
std::vector<std::string> OneCharacterPieces(const std::string& indent, const std::vector<std::string>& lines) {
  std::vector<std::string> block{indent + kRule};
  for (const std::string& line : lines) {
    // An empty line still prints its bar; the loop below would add nothing for it.
    if (line.empty()) block.push_back(indent + "|");
    // Spaces are pieces like any other character: " - Hr" begins with a bar and a space. The rules
    // around the block are never cut.
    for (const char c : line) block.push_back(indent + "|" + c);
  }
  block.push_back(indent + kRule);
  return block;
}

class NoRoomForText : public ::testing::TestWithParam<std::vector<std::string>> {};

// The first task has no effort and counts as 1 unit, 2 hours; its sub-task adds 0.5 * 2 = 1, which
// makes the total 3. The sub-task's empty name checks that a line without text keeps its bar.
TEST_P(NoRoomForText, CutsOneCharacterAPiece) {
  const TestFile input("<varnolt-exchange><outline><task><name>ab</name><task effort='0.5'><name/></task></task>"
                        "</outline></varnolt-exchange>");
  std::vector<std::string> args{"-f", input.path()};
  args.insert(args.end(), GetParam().begin(), GetParam().end());
  const ProgramRun run = RunProgram(args);
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> expected =
      OneCharacterPieces("", {"ab", " - Hr needed: 2", "Completed: 0%; Hours: total 3, spent 0, remaining 3"});
  const std::vector<std::string> sub =
      OneCharacterPieces("   ", {"", " - Hr needed: 1", "Completed: 0%; Hours: total 1, spent 0, remaining 1"});
  // The sub-task's block follows its parent's as a whole, since blocks are not nested in each
  // other.
  expected.insert(expected.end(), sub.begin(), sub.end());
  EXPECT_EQ(run.out, Join(expected));
}

// A width of zero, a negative one and one smaller than the three columns of the sub-task's indent
// must all give the same report, with no error and no endless cutting.
INSTANTIATE_TEST_SUITE_P(Report, NoRoomForText,
                         ::testing::Values(std::vector<std::string>{"-c", "0"},
                                           std::vector<std::string>{"--colums=-7"},
                                           std::vector<std::string>{"-c", "2"}));

// Doubling 1e308 passes the largest double, about 1.8e308, and gives inf; -1e308 gives -inf. Top's
// total adds both and is nan, and Nothing's percentage is 0 / 0. Top's spent of -inf cannot be had
// by adding the printed lines, as Huge prints nan there. A nan is expected without a sign,
// whichever operation made it.
TEST(Report, FiguresThatAreNotFinite) {
  const TestFile input(
      "<varnolt-exchange><outline><task effort='0'><name>Top</name>"
      "<task effort='1e308'><name>Huge</name></task>"
      "<task effort='-1e308' completed='2026-02-03T04:05:06'><name>Negative</name></task>"
      "<task effort='0'><name>Nothing</name></task>"
      "</task></outline></varnolt-exchange>");
  const ProgramRun run = RunProgram({"-f", input.path()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Join({kRule, "|Top", "| - Hr needed: 0",
                           "|Completed: nan%; Hours: total nan, spent -inf, remaining inf", kRule,
                           "   " + kRule, "   |Huge", "   | - Hr needed: inf",
                           "   |Completed: nan%; Hours: total inf, spent nan, remaining inf", "   " + kRule,
                           "   " + kRule, "   |Negative", "   | - Hr needed: -inf, Completed on: 02/03/26",
                           "   |Completed: nan%; Hours: total -inf, spent -inf, remaining nan", "   " + kRule,
                           "   " + kRule, "   |Nothing", "   | - Hr needed: 0",
                           "   |Completed: nan%; Hours: total 0, spent 0, remaining 0", "   " + kRule}));
}

// Every task of a chain 100,000 deep sits inside the one above it: the even
// levels completed before the period, the odd ones not, except for the
// outermost and the innermost task, completed inside it.
std::string DeepChain(int depth) {
  std::string text = "<varnolt-exchange><outline>";
  for (int level = 0; level < depth; ++level) {
    // The order of the tests matters: level 0 is even and would otherwise get the January date,
    // and the innermost level of an even depth is odd and would get none.
    const char* completed = level == 0           ? " completed='2026-06-01T12:00:00'"
                            : level == depth - 1 ? " completed='2026-06-02T12:00:00'"
                            : level % 2 == 0     ? " completed='2026-01-01T00:00:00'"
                                                 : "";
    text += std::string("<task effort='1'") + completed + "><name>t" + std::to_string(level) + "</name>";
  }
  // Tags are closed after all are opened, which is what puts each task inside the one before it.
  for (int level = 0; level < depth; ++level) text += "</task>";
  return text + "</outline></varnolt-exchange>";
}

// A walk that called itself once per level could run out of stack at this depth. Completed are the
// 50,000 even levels and the innermost: 50,001 * 2 = 100,002 hours of 200,000, or 50.001%. The
// start in May leaves out the even levels dated January, so two blocks remain, the outer task
// first.
TEST(Report, ChainOfAHundredThousandNestedTasks) {
  const TestFile input(DeepChain(100000));
  const ProgramRun run = RunProgram({"-f", input.path(), "-s", "05/01/2026"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Join({kRule, "|t0", "| - Hr needed: 2, Completed on: 06/01/26",
                           "|Completed: 50.001%; Hours: total 200000, spent 100002, remaining 99998", kRule, kRule,
                           "|t99999", "| - Hr needed: 2, Completed on: 06/02/26",
                           "|Completed: 100%; Hours: total 2, spent 2, remaining 0", kRule}));
}

// The report of a chain 10,000 deep is some 600 MB of indentation from an
// input of 400 KB: what the composing threads hold of it at once must be
// bounded by its bytes, not by a count of tasks.
TEST(Report, DeepIndentationIsWrittenInBoundedMemory) {
#ifdef VARNOLT_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  // Without a period the report is the indented outline: at three spaces a level, the innermost
  // task, level 9999, has 29,997 spaces before each of its lines.
  const TestFile input(DeepChain(10000));
  ProgramOptions options;
  options.output = StandardOutput::File;
  // The report is discarded, so the exit code, with the log as its explanation, is all that is
  // checked.
  options.outputPath = "/dev/null";
  // The limit is in kilobytes: 400 << 10 is 409,600, or 400 MiB, less than the report's size, so a
  // run that gathered the whole text before writing could not pass.
  options.addressSpaceKilobytes = 400 << 10;
  const ProgramRun run = RunProgram({"-f", input.path()}, options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace

}  // namespace varnolt::app
