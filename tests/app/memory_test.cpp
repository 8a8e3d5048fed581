// Runs of the built program in an address space too small for their input:
// the run says that memory ran out, in the log's own form, and ends with
// code 4 after the wait, never by a signal. AddressSanitizer needs far more
// address space than any of these limits, so its build skips them.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <future>
#include <string>
#include <vector>

#include "support/address_sanitizer.h"
#include "support/run_program.h"
#include "support/test_file.h"

namespace varnolt::app {

using support::FixturePath;
using support::LastLine;
using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;
using support::TestFile;
using support::WithoutTimeStamps;

namespace {

// Room for the program and a small outline, but not for a file of some
// megabytes or for the document read from one.
constexpr size_t kAddressSpaceKilobytes = 24 * 1024;

ProgramOptions SmallAddressSpace(const std::string& input = "") {
  ProgramOptions options;
  options.input = input;
  options.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TZ=UTC"};
  options.addressSpaceKilobytes = kAddressSpaceKilobytes;
  options.timeoutSeconds = 60;
  return options;
}

std::string Repeated(const std::string& piece, size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

// Whether a log line begins with the time of day, "HH:MM:SS: ".
bool BeginsWithTimeOfDay(const std::string& line) {
  if (line.size() < 10 || line.compare(8, 2, ": ") != 0 || line[2] != ':' || line[5] != ':') return false;
  for (const size_t digit : {0, 1, 3, 4, 6, 7}) {
    if (!std::isdigit(static_cast<unsigned char>(line[digit]))) return false;
  }
  return true;
}

void ExpectOutOfMemoryEnd(const ProgramRun& run) {
  EXPECT_EQ(run.exitCode, 4) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(WithoutTimeStamps(run.err), "Varnolt Analyzer version 1.2\nError: Out of memory, terminating\n");
  EXPECT_TRUE(BeginsWithTimeOfDay(LastLine(run.err))) << run.err;
  EXPECT_GE(run.seconds, 5.0);
}

class SmallAddressSpaceRun : public testing::Test {
 protected:
  void SetUp() override {
#ifdef VARNOLT_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  }
};

TEST_F(SmallAddressSpaceRun, SmallOutlineIsReportedInFull) {
  const ProgramRun run = RunProgram({"-f", FixturePath("app/fixtures/tree.xml")}, SmallAddressSpace());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, RunProgram({"-f", FixturePath("app/fixtures/tree.xml")}).out);
}

TEST_F(SmallAddressSpaceRun, FileLargerThanTheAddressSpaceRunsOutOfMemory) {
  const TestFile file(Repeated("<a/>", size_t{32} << 20));
  ExpectOutOfMemoryEnd(RunProgram({"-f", file.path()}, SmallAddressSpace()));
}

TEST_F(SmallAddressSpaceRun, DocumentLargerThanTheAddressSpaceRunsOutOfMemory) {
  // Four megabytes of text, and many times that for its elements.
  const TestFile file(Repeated("<a/>", size_t{4} << 20));
  ExpectOutOfMemoryEnd(RunProgram({"-f", file.path()}, SmallAddressSpace()));
}

TEST_F(SmallAddressSpaceRun, StreamLargerThanTheAddressSpaceRunsOutOfMemory) {
  // The run ends before it has read all of its input: the test's writes then
  // fail instead of ending the test. The program inherits that, which its
  // output to a pipe of the test's never needs.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved = {};
  sigaction(SIGPIPE, &ignore, &saved);
  // "-" is the same standard input.
  for (const char* input : {"/dev/stdin", "-"}) {
    const ProgramRun run = RunProgram({"-f", input}, SmallAddressSpace(Repeated("<a>x</a>\n", size_t{32} << 20)));
    ExpectOutOfMemoryEnd(run);
  }
  sigaction(SIGPIPE, &saved, nullptr);
}

// The line is written without the log, but at the same local time as the
// log's lines: under a zone five and a half hours from UTC, a line written in
// UTC would be hours off the banner's.
TEST_F(SmallAddressSpaceRun, OutOfMemoryLineTellsTheLocalTimeAsTheLogDoes) {
  const TestFile file(Repeated("<a/>", size_t{4} << 20));
  ProgramOptions options = SmallAddressSpace();
  options.environment.push_back("TZ=Asia/Kolkata");
  const ProgramRun run = RunProgram({"-f", file.path()}, options);
  ExpectOutOfMemoryEnd(run);
  const auto secondsOfDay = [](const std::string& line) {
    return std::stoi(line.substr(0, 2)) * 3600 + std::stoi(line.substr(3, 2)) * 60 + std::stoi(line.substr(6, 2));
  };
  const int banner = secondsOfDay(run.err);
  const int last = secondsOfDay(LastLine(run.err));
  // The wait, and the read and the parse before it, across midnight too.
  const int elapsed = (last - banner + 24 * 3600) % (24 * 3600);
  EXPECT_GE(elapsed, 5) << run.err;
  EXPECT_LE(elapsed, 120) << run.err;
}

// Through the address space where the run starts: the system's loader,
// the library's own start, the command line and the first report. Each
// limit ends the run with a line that says why and an exit code, never
// with a signal: the failures of the library's string and log functions,
// which do not check their allocations, among them.
TEST(StartUnderAddressLimit, EveryLimitEndsWithALineAndAnExitCode) {
#ifdef VARNOLT_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  const std::string tree = FixturePath("app/fixtures/tree.xml");
  const std::string report = RunProgram({"-f", tree}).out;
  constexpr size_t kLowest = 9 << 10;
  constexpr size_t kHighest = 10752;
  constexpr size_t kStep = 16;
  // A failing run waits 5 seconds: some dozens of them at once.
  constexpr size_t kAtOnce = 32;
  std::vector<size_t> limits;
  for (size_t limit = kLowest; limit <= kHighest; limit += kStep) limits.push_back(limit);
  std::vector<ProgramRun> runs;
  for (size_t first = 0; first < limits.size(); first += kAtOnce) {
    std::vector<std::future<ProgramRun>> batch;
    for (size_t i = first; i < std::min(limits.size(), first + kAtOnce); ++i) {
      ProgramOptions options = SmallAddressSpace();
      options.addressSpaceKilobytes = limits[i];
      batch.push_back(std::async(std::launch::async, [options, &tree] { return RunProgram({"-f", tree}, options); }));
    }
    for (std::future<ProgramRun>& run : batch) runs.push_back(run.get());
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const ProgramRun& run = runs[i];
    const std::string last = LastLine(run.err);
    const std::string at = std::to_string(limits[i]) + " KiB: " + run.err;
    switch (run.exitCode) {
      case 0:
        EXPECT_TRUE(run.out == report) << at;
        EXPECT_EQ(WithoutTimeStamps(last), "Program terminated\n") << at;
        break;
      case 3:
        EXPECT_EQ(last, "Fatal Error: Failed to initialize the wxWidgets library, aborting") << at;
        break;
      case 4:
        EXPECT_TRUE(BeginsWithTimeOfDay(last)) << at;
        EXPECT_EQ(last.compare(10, 7, "Error: "), 0) << at;
        break;
      case 127:
        // The system's loader could not map a library, or had no memory
        // for itself: its own line, before the program runs.
        EXPECT_NE(last, "") << at;
        EXPECT_EQ(run.out, "") << at;
        break;
      default:
        ADD_FAILURE() << "no exit code of the program's, " << run.exitCode << (run.timedOut ? ", timed out" : "")
                      << ", at " << at;
    }
  }
  EXPECT_NE(runs.front().exitCode, 0) << "the lowest limit let the run through";
  EXPECT_EQ(runs.back().exitCode, 0) << runs.back().err;
}

}  // namespace

}  // namespace varnolt::app
