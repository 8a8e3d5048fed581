// Runs of the built program under limits on its address space, on one CPU
// and on all that the test may use. The threads of a run take address space
// of their own, for their stacks and what they hold at once: a limit that
// lets a run on one CPU through must let it through on many, with the same
// report. AddressSanitizer needs far more address space than these limits,
// so its build skips them. The count of threads that a user sets changes
// nothing of what a run writes either.
#include <gtest/gtest.h>
#include <sched.h>

#include <future>
#include <string>
#include <utility>
#include <vector>

#include "support/address_sanitizer.h"
#include "support/run_program.h"
#include "support/test_file.h"

namespace varnolt::app {

using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;
using support::TestFile;

namespace {

// A task and, down to level 4, three sub-tasks of each; a third of them
// completed, every other one with a note.
void AppendTask(std::string& out, int level, int& count) {
  const int task = count++;
  out += "<task effort=\"" + std::to_string(task % 16 * 0.25) + "\" importance=\"" + std::to_string(task % 5 + 1) +
         "\"";
  if (task % 3 == 0)
    out += " completed=\"2026-0" + std::to_string(task % 9 + 1) + "-1" + std::to_string(task % 10) + "T10:15:00\"";
  out += "><name>Task " + std::to_string(task) + " of a branch of the outline</name>";
  if (task % 2 == 0) out += "<note>A note of some words for task " + std::to_string(task) + " &amp; a few more</note>";
  out += "\n";
  if (level < 4) {
    for (int sub = 0; sub < 3; ++sub) AppendTask(out, level + 1, count);
  }
  out += "</task>\n";
}

// 12,001 tasks in 1.7 MB: the top's 300 sub-trees are enough for the figures
// to be read on several threads and the report composed on another.
std::string WideOutline() {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<varnolt-exchange version=\"1.2\">\n<outline>\n";
  out += "<task effort=\"1\"><name>Top</name>\n";
  int count = 0;
  for (int branch = 0; branch < 300; ++branch) AppendTask(out, 1, count);
  return out + "</task>\n</outline>\n</varnolt-exchange>\n";
}

ProgramRun RunUnder(const std::string& path, size_t kilobytes, bool oneCpu) {
  ProgramOptions options;
  options.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TZ=UTC"};
  options.addressSpaceKilobytes = kilobytes;
  options.oneCpu = oneCpu;
  return RunProgram({"-f", path}, options);
}

size_t CpusOfTheTest() {
  cpu_set_t cpus;
  return sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? static_cast<size_t>(CPU_COUNT(&cpus)) : 1;
}

// From well above what the run needs down to the first limit that stops it
// on one CPU, in steps of 1 MiB: a stack of the usual 8 MiB for each thread
// that a stage starts, or memory that a thread's arena reserves, shows as
// limits well above the lowest that fail on many CPUs.
TEST(ThreadsUnderAddressLimit, EveryLimitThatOneCpuRunsUnderLetsManyRunTheSameReport) {
#ifdef VARNOLT_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  if (CpusOfTheTest() < 2) GTEST_SKIP() << "one CPU: no run of many to compare with";
  const TestFile input(WideOutline());
  const ProgramRun free = RunUnder(input.path(), 0, false);
  ASSERT_EQ(free.exitCode, 0) << free.err;
  constexpr size_t kHighest = 80 << 10;
  constexpr size_t kLowest = 4 << 10;
  size_t limit = kHighest;
  for (; limit >= kLowest; limit -= 1 << 10) {
    auto one = std::async(std::launch::async, [&] { return RunUnder(input.path(), limit, true); });
    const ProgramRun many = RunUnder(input.path(), limit, false);
    const ProgramRun alone = one.get();
    if (alone.exitCode != 0) break;
    EXPECT_TRUE(alone.out == free.out) << limit << " KiB, one CPU";
    EXPECT_EQ(many.exitCode, 0) << limit << " KiB, many CPUs: " << many.err;
    EXPECT_TRUE(many.out == free.out) << limit << " KiB, many CPUs";
  }
  EXPECT_GE(limit, kLowest) << "no limit stopped the run on one CPU";
  EXPECT_LT(limit, kHighest) << "the highest limit stopped the run on one CPU";
}

// One thread for every stage, whether the option or the variable asks for
// it, reports the bytes and logs the lines of a run on as many threads as
// the CPUs suit; a variable that is no count is refused before the file is
// read.
TEST(ThreadCount, OneThreadWritesWhatManyWrite) {
  const TestFile input(WideOutline());
  const auto run = [&](std::vector<std::string> args, const std::string& variable) {
    args.insert(args.begin(), {"-f", input.path()});
    ProgramOptions options;
    options.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TZ=UTC", variable};
    return RunProgram(args, options);
  };
  const ProgramRun many = run({}, "VARNOLT_ANALYZER_THREADS");
  ASSERT_EQ(many.exitCode, 0) << many.err;
  for (const auto& [args, variable] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--threads=1"}, "VARNOLT_ANALYZER_THREADS"},
           {{}, "VARNOLT_ANALYZER_THREADS=1"},
           {{"--threads=1"}, "VARNOLT_ANALYZER_THREADS=no count"},
           {{"--threads=3"}, "VARNOLT_ANALYZER_THREADS"},
       }) {
    const ProgramRun one = run(args, variable);
    EXPECT_EQ(one.exitCode, 0) << variable << ": " << one.err;
    EXPECT_TRUE(one.out == many.out) << variable;
    EXPECT_EQ(support::WithoutTimeStamps(one.err), support::WithoutTimeStamps(many.err)) << variable;
  }
  const ProgramRun refused = run({}, "VARNOLT_ANALYZER_THREADS=0");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("'0' is not a count of threads for VARNOLT_ANALYZER_THREADS"), std::string::npos)
      << refused.err;
}

}  // namespace

}  // namespace varnolt::app
