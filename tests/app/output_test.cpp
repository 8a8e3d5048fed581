// Standard output as the built program writes it: in one stream with the
// log, on a terminal, into a full device, closed, and into a pipe that its
// reader closes early.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_file.h"

namespace varnolt::app {

using support::FixturePath;
using support::LastLine;
using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;
using support::StandardOutput;
using support::TestFile;

namespace {

const std::vector<std::string> kEnvironment{"LANG=C", "LC_ALL=C", "TZ=UTC"};
const std::string kTree = FixturePath("app/fixtures/tree.xml");
const std::string kRule = "---------------------------";
const char kWriteFailure[] = "Error: Can't write the report to standard output, terminating";

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Log lines begin with the time of day, "hh:mm:ss: "; it is cut off here, so
// that a stream compares equal from run to run. Report lines keep their text.
std::string WithoutTimes(const std::string& stream) {
  std::string text;
  for (size_t start = 0; start < stream.size();) {
    size_t end = stream.find('\n', start);
    end = end == std::string::npos ? stream.size() : end + 1;
    const std::string line = stream.substr(start, end - start);
    const bool timed = line.size() >= 10 && IsDigit(line[0]) && IsDigit(line[1]) && line[2] == ':' &&
                       IsDigit(line[3]) && IsDigit(line[4]) && line[5] == ':' && IsDigit(line[6]) &&
                       IsDigit(line[7]) && line.compare(8, 2, ": ") == 0;
    text += timed ? line.substr(10) : line;
    start = end;
  }
  return text;
}

ProgramOptions Options(StandardOutput output, const std::string& input = "") {
  ProgramOptions options;
  options.environment = kEnvironment;
  options.output = output;
  options.input = input;
  return options;
}

// An outline whose report is some megabytes long: several times the
// program's output buffer.
std::string LargeOutline() {
  std::string text = "<varnolt-exchange><outline><task><name>top</name>";
  for (int i = 0; i < 20000; ++i)
    text += "<task effort='0.25' completed='2026-05-0" + std::to_string(1 + i % 9) + "T10:00:00'><name>task " +
            std::to_string(i) + "</name><task><name>below</name></task></task>";
  return text + "</task></outline></varnolt-exchange>";
}

struct OneStream {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  int exitCode;
  std::string text;  // standard output and error as one, without the times
};

void PrintTo(const OneStream& run, std::ostream* os) { *os << run.name; }

const std::string kRootBlock = Join({kRule, "|Root", "| - Hr needed: 2",
                                     "|Completed: 58.3333%; Hours: total 12, spent 7, remaining 5", kRule});
const std::string kMidnightBlock = Join({kRule, "|Midnight", "| - Hr needed: 1, Completed on: 03/20/26",
                                         "|Completed: 100%; Hours: total 1, spent 1, remaining 0", kRule});

class ReportAndLog : public ::testing::TestWithParam<OneStream> {};

// The log lines come where a flush after every report line puts them: the
// banner and the filter lines before the report, the end line after it.
TEST_P(ReportAndLog, ShareOneStreamInTheOrderWritten) {
  const ProgramRun run = RunProgram(GetParam().args, Options(StandardOutput::IntoStderr, GetParam().input));
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_EQ(WithoutTimes(run.err), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Output, ReportAndLog,
    ::testing::Values(
        OneStream{"Complete",
                  {"-f", kTree, "-s", "03/15/2026", "-e", "03/21/2026"},
                  "",
                  0,
                  "Varnolt Analyzer version 1.2\nApplying filtering - outline will be flat\n"
                  "Filter out tasks before 03/15/26\nFilter out tasks after 03/21/26\n" +
                      kMidnightBlock + "Program terminated\n"},
        OneStream{"Pause",
                  {"-f", kTree, "-p", "-s", "03/15/2026", "-e", "03/21/2026"},
                  "\n",
                  0,
                  "Varnolt Analyzer version 1.2\nApplying filtering - outline will be flat\n"
                  "Filter out tasks before 03/15/26\nFilter out tasks after 03/21/26\n" +
                      kMidnightBlock + "Program terminated\nPress any key to continue . . . \n"},
        OneStream{"UnreadableTimeStamp",
                  {"-f", FixturePath("app/fixtures/bad-stamp.xml"), "-e", "03/21/2026"},
                  "",
                  4,
                  "Varnolt Analyzer version 1.2\nApplying filtering - outline will be flat\n"
                  "Filter out tasks after 03/21/26\nError: Can't parse completion date, terminating\n"}),
    [](const ::testing::TestParamInfo<OneStream>& info) { return std::string(info.param.name); });

// A report far longer than the output buffer still sits whole between the
// log lines before it and the end line after it.
TEST(Output, LongReportInOneStreamWithTheLog) {
  const TestFile input(LargeOutline());
  const ProgramRun alone = RunProgram({"-f", input.path()}, Options(StandardOutput::Captured));
  ASSERT_EQ(alone.exitCode, 0);
  ASSERT_GT(alone.out.size(), 4000000u);
  const ProgramRun shared = RunProgram({"-f", input.path()}, Options(StandardOutput::IntoStderr));
  EXPECT_EQ(shared.exitCode, 0);
  EXPECT_TRUE(WithoutTimes(shared.err) == "Varnolt Analyzer version 1.2\n" + alone.out + "Program terminated\n");
}

class WriteFailure : public ::testing::TestWithParam<StandardOutput> {};

TEST_P(WriteFailure, EndsWithExitCode4AfterTheWait) {
  ProgramOptions options = Options(GetParam());
  options.outputPath = "/dev/full";
  const ProgramRun run = RunProgram({"-f", kTree, "-p"}, options);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(WithoutTimes(run.err), Join({"Varnolt Analyzer version 1.2", kWriteFailure}));
  EXPECT_GE(run.seconds, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Output, WriteFailure, ::testing::Values(StandardOutput::File, StandardOutput::Closed),
                         [](const ::testing::TestParamInfo<StandardOutput>& info) {
                           return std::string(info.param == StandardOutput::File ? "FullDevice" : "Closed");
                         });

// A run that has nothing to write has no write to fail.
TEST(Output, EmptyReportIntoAFullDevice) {
  ProgramOptions options = Options(StandardOutput::File);
  options.outputPath = "/dev/full";
  const ProgramRun run = RunProgram({"-f", kTree, "-s", "01/01/2030"}, options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(LastLine(run.err).substr(10), "Program terminated");
}

// The other formats begin their document before the first task, so even a
// run that reports no task writes, and into a full device fails like the
// text report does.
class FormatWriteFailure : public ::testing::TestWithParam<const char*> {};

TEST_P(FormatWriteFailure, EndsWithExitCode4AfterTheWait) {
  ProgramOptions options = Options(StandardOutput::File);
  options.outputPath = "/dev/full";
  const ProgramRun run = RunProgram({"-f", kTree, "-s", "01/01/2030", "-o", GetParam()}, options);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(LastLine(WithoutTimes(run.err)), kWriteFailure);
  EXPECT_GE(run.seconds, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Output, FormatWriteFailure, ::testing::Values("csv", "json", "html"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs the program in a child of this process after `prepare` has set up
// its descriptors, with the fixed environment; only async-signal-safe calls
// happen between fork and exec.
template <typename Prepare>
pid_t Start(const std::vector<std::string>& args, Prepare&& prepare) {
  std::vector<std::string> argvText{VARNOLT_BINARY};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<std::string> environmentText = kEnvironment;
  std::vector<char*> argv = Pointers(argvText);
  std::vector<char*> environment = Pointers(environmentText);
  const pid_t pid = fork();
  if (pid == 0) {
    prepare();
    execve(VARNOLT_BINARY, argv.data(), environment.data());
    _exit(127);
  }
  return pid;
}

std::string ReadAll(int descriptor) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return text;  // the end, or EIO once a terminal's last writer is gone
    }
  }
}

TEST(Output, ReportOnATerminalIsTheSameText) {
  const ProgramRun piped = RunProgram({"-f", kTree}, Options(StandardOutput::Captured));
  ASSERT_EQ(piped.exitCode, 0);
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::vector<std::string> argvText{VARNOLT_BINARY, "-f", kTree};
    std::vector<std::string> environmentText = kEnvironment;
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    execve(VARNOLT_BINARY, Pointers(argvText).data(), Pointers(environmentText).data());
    _exit(127);
  }
  std::string shown = ReadAll(terminal);
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The terminal's line discipline ends every line with a carriage return.
  std::string text;
  for (size_t at = 0; at < shown.size(); ++at) {
    if (!(shown[at] == '\r' && at + 1 < shown.size() && shown[at + 1] == '\n')) text += shown[at];
  }
  EXPECT_EQ(text, piped.out);
}

struct EarlyClose {
  int status = 0;
  std::string err;
  double seconds = 0;
};

// The program writes a long report into a pipe whose reader takes the first
// bytes and closes it, as `| head -c 100` does.
EarlyClose ReadTheStartAndClose(const std::string& path, bool ignorePipeSignal) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = Start({"-f", path}, [&] {
    signal(SIGPIPE, ignorePipeSignal ? SIG_IGN : SIG_DFL);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
  });
  close(out[1]);
  close(err[1]);
  char head[100];
  EXPECT_EQ(read(out[0], head, sizeof head), static_cast<ssize_t>(sizeof head));
  close(out[0]);
  EarlyClose run;
  run.err = ReadAll(err[0]);
  close(err[0]);
  waitpid(pid, &run.status, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

TEST(Output, ClosedPipeEndsTheRunQuietly) {
  const TestFile input(LargeOutline());
  const EarlyClose run = ReadTheStartAndClose(input.path(), false);
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGPIPE) << run.status;
  EXPECT_EQ(WithoutTimes(run.err), "Varnolt Analyzer version 1.2\n");
  EXPECT_LT(run.seconds, 5.0) << "did not wait";
}

TEST(Output, ClosedPipeWithItsSignalIgnoredIsAWriteFailure) {
  const TestFile input(LargeOutline());
  const EarlyClose run = ReadTheStartAndClose(input.path(), true);
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 4) << run.status;
  EXPECT_EQ(WithoutTimes(run.err), Join({"Varnolt Analyzer version 1.2", kWriteFailure}));
  EXPECT_GE(run.seconds, 5.0);
}

}  // namespace

}  // namespace varnolt::app
