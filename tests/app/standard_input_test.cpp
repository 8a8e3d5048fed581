// The input named "-", which is standard input, and the version switch,
// run through the built binary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_program.h"
#include "support/test_file.h"

namespace varnolt::app {

using support::FileContents;
using support::FixturePath;
using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;
using support::TestFile;
using support::WithoutTimeStamps;

namespace {

const std::string kTree = FixturePath("app/fixtures/tree.xml");

ProgramOptions Options(const std::string& input = "") {
  ProgramOptions options;
  options.input = input;
  options.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TZ=UTC"};
  options.timeoutSeconds = 30;
  return options;
}

// The program run by a shell, which sets its input or its folder up by
// `script`: "$0" is the program, "$1" the argument after it.
ProgramRun RunByShell(const std::string& script, const std::string& argument, const std::string& input = "") {
  ProgramOptions options = Options(input);
  options.binary = "/bin/sh";
  return RunProgram({"-c", script, VARNOLT_BINARY, argument}, options);
}

const std::string kLoadFailure =
    "Varnolt Analyzer version 1.2\nError: XML Parsing errorXML Parsing error inside file '-'.\n";

// A pipe and a redirected file read as the file itself does, in the text
// report and in one that names the input.
TEST(StandardInput, DashReadsAPipeOrARedirectedFile) {
  for (const char* format : {"text", "json"}) {
    const std::string expected = RunProgram({"-f", kTree, "-o", format}, Options()).out;
    const ProgramRun piped = RunProgram({"-f", "-", "-o", format}, Options(FileContents(kTree)));
    const ProgramRun redirected = RunByShell(std::string("exec \"$0\" -f - -o ") + format + " < \"$1\"", kTree);
    for (const ProgramRun* run : {&piped, &redirected}) {
      EXPECT_EQ(run->exitCode, 0) << run->err;
      EXPECT_EQ(WithoutTimeStamps(run->err), "Varnolt Analyzer version 1.2\nProgram terminated\n");
      if (std::string(format) == "text") {
        EXPECT_FALSE(run->out.empty());
        EXPECT_EQ(run->out, expected);
      } else {
        // The report names the input as the command line did.
        EXPECT_EQ(run->out.rfind("{\"file\":\"-\",", 0), 0u) << run->out.substr(0, 80);
        EXPECT_EQ(run->out.substr(run->out.find(',')), expected.substr(expected.find(',')));
      }
    }
  }
}

// Standard input keeps every check of any other input: it may not be what
// the report goes to, and an empty one holds no data.
TEST(StandardInput, DashIsRefusedWhereItsFileWouldBe) {
  const TestFile report(FileContents(kTree), ".txt");
  const ProgramRun own = RunByShell("exec \"$0\" -f - < \"$1\" >> \"$1\"", report.path());
  EXPECT_EQ(own.exitCode, 4);
  EXPECT_EQ(WithoutTimeStamps(own.err), kLoadFailure + "Error: File not found\nAt line 0, column 0.\n");
  EXPECT_EQ(FileContents(report.path()), FileContents(kTree));

  const ProgramRun empty = RunProgram({"-f", "-"}, Options());
  EXPECT_EQ(empty.exitCode, 4);
  EXPECT_EQ(WithoutTimeStamps(empty.err), kLoadFailure + "Error: No XML data\nAt line 0, column 0.\n");
}

// A file named "-" is reached by a path that is not "-" alone; "-" stays
// standard input beside it.
TEST(StandardInput, FileNamedDashIsReachedAsDotSlashDash) {
  char folder[] = "/tmp/varnolt-dash-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dash = std::string(folder) + "/-";
  {
    std::ofstream file(dash, std::ios::binary);
    file << FileContents(kTree);
  }
  const ProgramRun file = RunByShell("cd \"$1\" && exec \"$0\" -f ./-", folder);
  EXPECT_EQ(file.exitCode, 0) << file.err;
  EXPECT_EQ(file.out, RunProgram({"-f", kTree}, Options()).out);
  const ProgramRun input = RunByShell("cd \"$1\" && exec \"$0\" -f -", folder);
  EXPECT_EQ(input.exitCode, 4);
  EXPECT_EQ(WithoutTimeStamps(input.err), kLoadFailure + "Error: No XML data\nAt line 0, column 0.\n");
  std::remove(dash.c_str());
  rmdir(folder);
}

// The version goes to standard output alone and the run ends at once,
// whatever else the command line holds, the file option missing too; a
// command line that does not parse is still refused.
TEST(Version, PrintsTheNameAndVersionAndEndsAtOnce) {
  for (const auto& arguments : {std::vector<std::string>{"--version"},
                                std::vector<std::string>{"-f", kTree, "--version", "-o", "csv"},
                                std::vector<std::string>{"--version", "-s", "not a date"}}) {
    const ProgramRun run = RunProgram(arguments, Options());
    EXPECT_EQ(run.exitCode, 0) << arguments.size();
    EXPECT_EQ(run.out, "Varnolt Analyzer version 1.2\n");
    EXPECT_EQ(run.err, "");
    EXPECT_LT(run.seconds, 4.0);
  }
  const ProgramRun wrong = RunProgram({"--version", "--no-such-option"}, Options());
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find("Incorrect command line syntax"), std::string::npos);
}

}  // namespace

}  // namespace varnolt::app
