// The kinds of input that the program reads, and those it refuses, run
// through the built binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_file.h"

extern char** environ;

namespace varnolt::app {

using support::FileContents;
using support::FixturePath;
using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;
using support::StandardOutput;
using support::TestFile;
using support::WithoutTimeStamps;

namespace {

const std::string kTree = FixturePath("app/fixtures/tree.xml");

// A fixed locale and zone, and a deadline that a run waiting for input
// would pass; a failed run takes its 5-second wait within it.
ProgramOptions Options(const std::string& input = "") {
  ProgramOptions options;
  options.input = input;
  options.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TZ=UTC"};
  options.timeoutSeconds = 30;
  return options;
}

std::string FatalLog(const std::string& path, const std::string& error) {
  return "Varnolt Analyzer version 1.2\nError: XML Parsing errorXML Parsing error inside file '" + path + "'.\n" +
         error + "\nAt line 0, column 0.\n";
}

TEST(InputKinds, ProcessSubstitutionIsReadToItsEnd) {
  // The shell hands the program a pipe's read end below /dev/fd, and keeps
  // the write end to the command that feeds it.
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  ASSERT_EQ(fcntl(ends[0], F_SETFD, 0), 0);
  const std::string document = FileContents(kTree);
  ASSERT_EQ(write(ends[1], document.data(), document.size()), static_cast<ssize_t>(document.size()));
  close(ends[1]);
  const ProgramRun run = RunProgram({"-f", "/dev/fd/" + std::to_string(ends[0])}, Options());
  close(ends[0]);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(run.out.empty());
  EXPECT_EQ(run.out, RunProgram({"-f", kTree}, Options()).out);
}

TEST(InputKinds, StandardInputFromAPipeIsReadToItsEnd) {
  const ProgramRun run = RunProgram({"-f", "/dev/stdin", "-s", "01/01/2000"}, Options(FileContents(kTree)));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(run.out.empty());
  EXPECT_EQ(run.out, RunProgram({"-f", kTree, "-s", "01/01/2000"}, Options()).out);
}

// The files of /proc report a size of 0 whatever they hold. The arguments
// of a process that the test starts are such a file, with an outline for
// its first argument: the text ends at the zero byte after it.
TEST(InputKinds, FileThatReportsNoSizeIsReadToItsEnd) {
  std::vector<std::string> arguments{FileContents(kTree), "60"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, "/bin/sleep", nullptr, nullptr, argv.data(), environ), 0);
  const std::string path = "/proc/" + std::to_string(child) + "/cmdline";
  // Until the child has taken the new program's place, the file holds the
  // arguments of this one.
  for (int wait = 0; wait < 500 && FileContents(path).rfind(arguments[0], 0) != 0; ++wait) usleep(10000);
  ASSERT_EQ(FileContents(path).rfind(arguments[0], 0), 0u);
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 0);

  const ProgramRun run = RunProgram({"-f", path}, Options());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(run.out.empty());
  EXPECT_EQ(run.out, RunProgram({"-f", kTree}, Options()).out);
}

TEST(InputKinds, EmptyRegularFileHoldsNoXmlData) {
  const TestFile empty("");
  const ProgramRun run = RunProgram({"-f", empty.path()}, Options());
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(WithoutTimeStamps(run.err), FatalLog(empty.path(), "Error: No XML data"));
}

// Read back, the report or the log would be read as it is written, and a
// pipe would wait on the program itself: standard output and standard error
// are refused as inputs, whatever path names them.
struct OwnOutput {
  const char* name;
  const char* path;  // nullptr: the regular file that standard output is
  StandardOutput output;
};

void PrintTo(const OwnOutput& own, std::ostream* os) { *os << own.name; }

class OwnOutputAsInput : public testing::TestWithParam<OwnOutput> {};

TEST_P(OwnOutputAsInput, IsRefusedAsAFileThatDoesNotOpen) {
  const TestFile report(FileContents(kTree), ".txt");
  ProgramOptions options = Options();
  options.output = GetParam().output;
  options.outputPath = report.path();
  const std::string path = GetParam().path != nullptr ? GetParam().path : report.path();
  const ProgramRun run = RunProgram({"-f", path}, options);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 4);
  const std::string log = FatalLog(path, "Error: File not found");
  EXPECT_EQ(WithoutTimeStamps(run.err), log);
  EXPECT_TRUE(run.out.empty()) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    InputKinds, OwnOutputAsInput,
    testing::Values(OwnOutput{"StandardOutputPipe", "/dev/stdout", StandardOutput::Captured},
                    OwnOutput{"StandardOutputByDescriptor", "/dev/fd/1", StandardOutput::Captured},
                    OwnOutput{"StandardErrorPipe", "/dev/stderr", StandardOutput::Captured},
                    OwnOutput{"OnePipeForBoth", "/dev/stdout", StandardOutput::IntoStderr},
                    OwnOutput{"StandardOutputFileByItsPath", nullptr, StandardOutput::File}),
    [](const testing::TestParamInfo<OwnOutput>& info) { return std::string(info.param.name); });

struct Refusal {
  const char* name;
  const char* path;  // nullptr: a FIFO that nobody writes to
  const char* error;
};

void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.name; }

class InputWithoutData : public testing::TestWithParam<Refusal> {};

TEST_P(InputWithoutData, EndsWithTheLoadErrorAndWaitsForNobody) {
  char directory[] = "/tmp/varnolt-input-kinds-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  const std::string fifo = std::string(directory) + "/outline.xml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string path = GetParam().path != nullptr ? GetParam().path : fifo;

  const ProgramRun run = RunProgram({"-f", path}, Options());
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(WithoutTimeStamps(run.err), FatalLog(path, GetParam().error));
  EXPECT_TRUE(run.out.empty()) << run.out;
  std::remove(fifo.c_str());
  rmdir(directory);
}

INSTANTIATE_TEST_SUITE_P(
    InputKinds, InputWithoutData,
    testing::Values(Refusal{"EmptyPipe", "/dev/stdin", "Error: No XML data"},
                    Refusal{"FifoWithoutAWriter", nullptr, "Error: No XML data"},
                    Refusal{"Directory", "/tmp", "Error: File not found"},
                    Refusal{"DevNull", "/dev/null", "Error: File not found"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace varnolt::app
