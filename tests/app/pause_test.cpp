// The pause at the end of a complete run, with standard input still open:
// it ends with the first line and leaves the rest of the input unread.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace varnolt::app {

using support::FixturePath;
using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;

namespace {

struct PauseCase {
  const char* name;
  std::string input;
  std::string unread;
};

void PrintTo(const PauseCase& pauseCase, std::ostream* os) { *os << pauseCase.name; }

class PauseWithInputOpen : public testing::TestWithParam<PauseCase> {};

TEST_P(PauseWithInputOpen, EndsAfterTheFirstLine) {
  ProgramOptions options;
  options.input = GetParam().input;
  options.holdInputOpen = true;
  options.environment = {"TZ=UTC", "LANG=C", "LC_ALL=C"};
  // A pause that waits for the end of the input never ends here.
  options.timeoutSeconds = 20;
  const ProgramRun run = RunProgram({"-f", FixturePath("../examples/outline.xml"), "-p"}, options);
  ASSERT_FALSE(run.timedOut) << "the pause went on after the first line";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.unreadInput, GetParam().unread);
  const size_t end = run.err.find("Program terminated");
  ASSERT_NE(end, std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Press any key to continue", end), std::string::npos) << run.err;
  EXPECT_LT(run.seconds, 5.0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PauseWithInputOpen,
    testing::Values(PauseCase{"LineThenMoreLines", "first\nsecond\nthird\n", "second\nthird\n"},
                    PauseCase{"EmptyLineThenText", "\nrest", "rest"},
                    PauseCase{"CarriageReturnIsNoLineEnd", "a\rb\nc\n", "c\n"},
                    PauseCase{"OnlyTheLine", "y\n", ""}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace varnolt::app
