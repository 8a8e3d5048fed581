// How runs of the built program end: exit code, log lines, waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace varnolt::app {

using support::FixturePath;
using support::LastLine;
using support::LogLines;
using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;
using support::WithoutTimeStamps;

namespace {

// The size test must come first: with a tail longer than the text, the unsigned subtraction would
// wrap and compare would throw std::out_of_range.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct Outcome {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  const char* lastLine;  // the end of the last line on standard error
  bool usage;            // whether the usage text comes before it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Outcome. Without it, a failing case would be printed as raw bytes.
void PrintTo(const Outcome& outcome, std::ostream* os) { *os << outcome.name; }

class CommandLineOutcome : public ::testing::TestWithParam<Outcome> {};

// Runs the program once per table row. The checks after the usage test hold for every row: the run
// ends before the banner, never prompts, leaves standard output empty and waits at least five
// seconds, even where the exit code is 0.
TEST_P(CommandLineOutcome, EndsAsDocumented) {
  const Outcome& expected = GetParam();
  const ProgramRun run = RunProgram(expected.args);

  EXPECT_EQ(run.exitCode, expected.exitCode);
  EXPECT_TRUE(EndsWith(LastLine(run.err), expected.lastLine)) << run.err;
  const size_t usage = run.err.find("Usage:");
  if (expected.usage) {
    EXPECT_NE(usage, std::string::npos) << run.err;
    // Searching backwards finds the last occurrence of the message, so the usage text has to start
    // before the closing line.
    EXPECT_LT(usage, run.err.rfind(expected.lastLine));
  } else {
    EXPECT_EQ(usage, std::string::npos) << run.err;
  }
  EXPECT_EQ(run.err.find("Varnolt Analyzer version 1.2"), std::string::npos);
  EXPECT_EQ(run.err.find("Press any key"), std::string::npos);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_GE(run.seconds, 5.0);
}

// Each text starts with the ": " that ends a log line's time of day, so the match ignores the time
// but still covers the whole message after it.
const char kHelp[] = ": Help was given, terminating.";
const char kSyntax[] = ": Error: Incorrect command line syntax, aborting";
const char kNoFile[] = ": Error: Need to specify varnolt file with -f switch, terminating";

// Several rows fix which check wins when two could fail. A missing file is reported ahead of an
// unreadable start date or period, and combining --period with -e is a syntax error even though
// "never" is no date. 4294967371 is 2^32 + 75: cut to 32 bits it would turn into 75, the default
// column count, and pass unnoticed. The function at the end turns each row's name into a test
// name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Driver, CommandLineOutcome,
    ::testing::Values(
        Outcome{"HelpShort", {"-h"}, 0, kHelp, true},
        Outcome{"HelpQuestionMark", {"-?"}, 0, kHelp, true},
        Outcome{"HelpLong", {"--help"}, 0, kHelp, true},
        Outcome{"HelpWithPause", {"-p", "-h"}, 0, kHelp, true},
        Outcome{"NoArguments", {}, 2, kNoFile, false},
        Outcome{"UnknownOption", {"-x"}, 1, kSyntax, true},
        Outcome{"BareWord", {"outline.xml"}, 1, kSyntax, true},
        Outcome{"NoFileAndBadStart", {"-s", "never"}, 2, kNoFile, false},
        Outcome{"BadStart", {"-f", "x.xml", "-s", "never"}, 2, ": Error: Can't parse start date, terminating", false},
        Outcome{"BadEnd", {"-f", "x.xml", "-s", "03/15/2007", "-e", "never"}, 2,
                ": Error: Can't parse end date, terminating", false},
        Outcome{"ColumnsNotWhole", {"-f", "x.xml", "-c", "7.5"}, 1, kSyntax, true},
        Outcome{"ColumnsBeyond32Bits", {"-f", "x.xml", "-c", "4294967371"}, 1, kSyntax, true},
        Outcome{"UnknownFormat", {"-f", "x.xml", "-o", "xml"}, 1, kSyntax, true},
        Outcome{"FormatNamedInCapitals", {"-f", "x.xml", "--format=JSON"}, 1, kSyntax, true},
        Outcome{"FormatWithoutValue", {"-f", "x.xml", "-o"}, 1, kSyntax, true},
        Outcome{"PeriodWithStart", {"-f", "x.xml", "--period=2026-03", "-s", "03/01/2026"}, 1, kSyntax, true},
        Outcome{"PeriodWithEnd", {"-f", "x.xml", "-e", "never", "--period", "today"}, 1, kSyntax, true},
        Outcome{"UnreadablePeriod", {"-f", "x.xml", "--period=2026-13"}, 2,
                ": Error: Can't parse period, terminating", false},
        Outcome{"PeriodWithoutFile", {"--period=never"}, 2, kNoFile, false}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

const std::string kExample = FixturePath("../examples/outline.xml");

// One group of 100,000 switches, well inside what the system passes to a
// program, is refused before the parser takes it apart, at once.
TEST(Driver, ArgumentLongerThanAnyPathIsRefused) {
  ProgramOptions options;
  options.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TZ=UTC"};
  options.timeoutSeconds = 30;
  const ProgramRun run = RunProgram({"-f", "x.xml", "-" + std::string(100000, 'v')}, options);
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> lines = LogLines(run.err);
  // Guards the index below: with fewer than two lines, size() - 2 would wrap.
  ASSERT_GE(lines.size(), 2u) << run.err;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(lines.front().rfind("Usage: varnolt-analyzer ", 0), 0u) << run.err;
  // The program's own name is not counted: -f is argument 1, x.xml is 2 and the group is 3.
  EXPECT_EQ(lines[lines.size() - 2], "Argument 3 is longer than 4102 bytes.");
  EXPECT_EQ(lines.back(), "Error: Incorrect command line syntax, aborting");
  EXPECT_TRUE(run.out.empty()) << run.out;
}

// Groups of combined switches as long as an argument may be, a dozen of
// them: taken apart one switch at a time with a copy of the rest each time,
// they would take seconds each. The deadline is the check.
TEST(Driver, LongGroupsOfSwitchesAreReadAtOnce) {
  ProgramOptions options;
  options.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TZ=UTC"};
  // The failed run's wait of at least five seconds falls inside this limit, which leaves about ten
  // seconds for reading all the groups.
  options.timeoutSeconds = 15;
  std::vector<std::string> args{"-f", "/nonexistent/outline.xml"};
  // Each group is 1 + 4000 + 1 = 4002 bytes, below the limit of 4102, so it reaches the parser
  // instead of being refused for its length.
  for (int i = 0; i < 12; ++i) args.push_back("-" + std::string(4000, 'v') + "q");
  const ProgramRun run = RunProgram(args, options);
  EXPECT_FALSE(run.timedOut);
  // Code 4 comes from the file that does not exist. Getting that far shows that every group was
  // accepted as switches.
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(LogLines(run.err).front(), "Varnolt Analyzer version 1.2") << run.err;
}

TEST(Driver, CompleteRunEndsAtOnceWithTheEndLine) {
  const ProgramRun run = RunProgram({"-f", kExample});
  EXPECT_EQ(run.exitCode, 0);
  // The whole log is compared, so a run without dates must write no filter lines between the
  // banner and the end line.
  EXPECT_EQ(WithoutTimeStamps(run.err), "Varnolt Analyzer version 1.2\nProgram terminated\n");
  // Four seconds is under the five that a failed run waits, so this tells a run without that wait
  // from one with it.
  EXPECT_LT(run.seconds, 4.0);
}

TEST(Driver, QuietAndVerboseChangeNothing) {
  const ProgramRun plain = RunProgram({"-f", kExample, "-s", "01/01/2000"});
  // The switches are placed around the other options, so the test also covers their position. The
  // time stamps are cut off below because the two runs happen at different moments.
  const ProgramRun both = RunProgram({"-q", "-f", kExample, "-v", "-s", "01/01/2000"});
  EXPECT_EQ(both.exitCode, plain.exitCode);
  EXPECT_EQ(both.out, plain.out);
  EXPECT_EQ(WithoutTimeStamps(both.err), WithoutTimeStamps(plain.err));
}

TEST(Driver, PauseComesAfterTheEndLineAndTakesALine) {
  // The newline is the program's standard input, and it answers the prompt.
  const ProgramRun run = RunProgram({"-f", kExample, "-p"}, "\n");
  EXPECT_EQ(run.exitCode, 0);
  const size_t end = run.err.find("Program terminated");
  ASSERT_NE(end, std::string::npos) << run.err;
  // The search starts at the end line, so a prompt written before it would not be found.
  EXPECT_NE(run.err.find("Press any key to continue", end), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Press any key"), std::string::npos);
  EXPECT_LT(run.seconds, 4.0);
}

TEST(Driver, PauseEndsAtTheEndOfInput) {
  // No input is supplied here, so the prompt meets the end of input and the run must still finish
  // with code 0.
  const ProgramRun run = RunProgram({"-f", kExample, "--pause"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("Press any key to continue"), std::string::npos) << run.err;
  EXPECT_LT(run.seconds, 4.0);
}

}  // namespace

namespace {

TEST(Driver, UnreadableFileIsAFatalMessageWithThePathUnchanged) {
  // The percent signs would be altered or swallowed if the path were ever used as a format string
  // on its way to the log.
  const std::string path = "/nonexistent/100%s %d/outline.xml";
  const ProgramRun run = RunProgram({"-f", path, "-s", "01/01/2000"});
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(WithoutTimeStamps(run.err),
            "Varnolt Analyzer version 1.2\n"
            "Error: XML Parsing errorXML Parsing error inside file '" + path + "'.\n"
            "Error: File not found\n"
            "At line 0, column 0.\n");
  EXPECT_GE(run.seconds, 5.0);
}

}  // namespace

}  // namespace varnolt::app
