// The kinds of input that the program reads, and those it refuses, run
// through the built binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace varnolt::app {

using support::FixturePath;
using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;
using support::WithoutTimeStamps;

namespace {

const std::string kTree = FixturePath("app/fixtures/tree.xml");

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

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
  const std::string document = Contents(kTree);
  ASSERT_EQ(write(ends[1], document.data(), document.size()), static_cast<ssize_t>(document.size()));
  close(ends[1]);
  const ProgramRun run = RunProgram({"-f", "/dev/fd/" + std::to_string(ends[0])}, Options());
  close(ends[0]);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(run.out.empty());
  EXPECT_EQ(run.out, RunProgram({"-f", kTree}, Options()).out);
}

TEST(InputKinds, StandardInputFromAPipeIsReadToItsEnd) {
  const ProgramRun run = RunProgram({"-f", "/dev/stdin", "-s", "01/01/2000"}, Options(Contents(kTree)));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(run.out.empty());
  EXPECT_EQ(run.out, RunProgram({"-f", kTree, "-s", "01/01/2000"}, Options()).out);
}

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
