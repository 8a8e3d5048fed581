// The writer: whole output in order, every write checked, line by line on
// a terminal only.
#include "report/output_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "base/fatal_message.h"
#include "memory_output.h"

namespace varnolt::report {

namespace {

const char kWriteFailure[] = "Can't write the report to standard output, terminating";

// Lines of different lengths, 4 MB in all: several times the buffer.
std::string ManyLines() {
  std::string text;
  for (int i = 0; text.size() < 4000000; ++i) text += std::string(static_cast<size_t>(i % 97), 'a' + i % 26) + "\n";
  return text;
}

void WriteLines(OutputWriter& out, const std::string& text) {
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    out.append(std::string_view(text).substr(start, end - start));
    out.endLine();
    start = end + 1;
  }
}

TEST(OutputWriter, WritesEveryLineInOrder) {
  const std::string text = ManyLines();
  MemoryOutput output;
  WriteLines(output.writer(), text);
  output.writer().append(std::string(3000000, 'x'));
  output.writer().appendRepeated(' ', 2500000);
  EXPECT_EQ(output.text(), text + std::string(3000000, 'x') + std::string(2500000, ' '));
}

TEST(OutputWriter, WritesWhatIsLeftWhenItGoes) {
  const int descriptor = memfd_create("report", 0);
  {
    OutputWriter out(descriptor);
    out.append("unflushed");
  }
  char text[16] = {};
  EXPECT_EQ(pread(descriptor, text, sizeof text, 0), 9);
  EXPECT_STREQ(text, "unflushed");
  close(descriptor);
}

bool Readable(int descriptor) {
  pollfd ready{descriptor, POLLIN, 0};
  return poll(&ready, 1, 0) == 1;
}

// On a pipe a finished line waits in the buffer; on a terminal it is
// written at once, and an unfinished one is not.
TEST(OutputWriter, WritesLineByLineOnATerminalOnly) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  {
    OutputWriter out(ends[1]);
    out.append("line");
    out.endLine();
    EXPECT_FALSE(Readable(ends[0]));
    out.flush();
    EXPECT_TRUE(Readable(ends[0]));
  }
  close(ends[0]);
  close(ends[1]);

  int terminal = -1, device = -1;
  ASSERT_EQ(openpty(&terminal, &device, nullptr, nullptr, nullptr), 0);
  {
    OutputWriter out(device);
    out.append("part");
    EXPECT_FALSE(Readable(terminal));
    out.endLine();
    pollfd ready{terminal, POLLIN, 0};
    EXPECT_EQ(poll(&ready, 1, 5000), 1);
    char text[16] = {};
    EXPECT_EQ(read(terminal, text, sizeof text), 6);
    EXPECT_STREQ(text, "part\r\n");
  }
  close(terminal);
  close(device);
}

void ExpectWriteFailure(int descriptor) {
  OutputWriter out(descriptor);
  out.append("a line");
  out.endLine();
  try {
    out.flush();
    ADD_FAILURE() << "the write did not fail";
  } catch (const FatalMessage& fatal) {
    EXPECT_EQ(fatal.text, kWriteFailure);
  }
}

TEST(OutputWriter, FailedWritesEndTheRun) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  ExpectWriteFailure(full);
  close(full);

  ExpectWriteFailure(-1);  // no such descriptor: a closed standard output

  // With SIGPIPE ignored, a pipe without a reader fails the write instead of
  // ending the process.
  struct sigaction ignore {}, saved{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  ExpectWriteFailure(ends[1]);
  close(ends[1]);
  sigaction(SIGPIPE, &saved, nullptr);
}

TEST(OutputWriter, FailureInTheMiddleOfALongReport) {
  const int full = open("/dev/full", O_WRONLY);
  OutputWriter out(full);
  EXPECT_THROW(WriteLines(out, ManyLines()), FatalMessage);
  close(full);
}

void Interrupted(int) {}

// Signals every 100 microseconds, without SA_RESTART, interrupt writes
// into a pipe that a slow reader empties: the writes are short or fail with
// EINTR, and every byte still arrives.
TEST(OutputWriter, ShortAndInterruptedWritesGoOn) {
  struct sigaction handler {}, saved{};
  handler.sa_handler = Interrupted;
  sigaction(SIGALRM, &handler, &saved);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETPIPE_SZ, 4096);
  std::string received;
  // The signals are for the writing thread alone.
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
  std::thread reader([&] {
    char buffer[1000];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) != 0;) {
      if (got > 0) received.append(buffer, static_cast<size_t>(got));
    }
  });
  pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
  const itimerval often{{0, 100}, {0, 100}};
  setitimer(ITIMER_REAL, &often, nullptr);
  const std::string text = ManyLines();
  EXPECT_NO_THROW({
    OutputWriter out(ends[1]);
    WriteLines(out, text);
    out.flush();
  });
  const itimerval stop{};
  setitimer(ITIMER_REAL, &stop, nullptr);
  sigaction(SIGALRM, &saved, nullptr);
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(received, text);
}

// A parent may leave standard output non-blocking. A pipe of 4 KiB then
// takes no more long before a report of 256 KiB is through, while its
// reader, slow but alive, goes on reading.
TEST(OutputWriter, NonBlockingDescriptorIsWaitedOn) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETPIPE_SZ, 4096);
  ASSERT_EQ(fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
  std::string received;
  std::thread reader([&] {
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) != 0;) {
      if (got > 0) received.append(buffer, static_cast<size_t>(got));
      usleep(50);
    }
  });
  std::string text;
  for (int i = 0; text.size() < (size_t{256} << 10); ++i) text += std::string(static_cast<size_t>(i % 80), 'a' + i % 26) + "\n";
  EXPECT_NO_THROW({
    OutputWriter out(ends[1]);
    WriteLines(out, text);
    out.append(std::string(size_t{300} << 10, 'x'));
    out.flush();
  });
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(received, text + std::string(size_t{300} << 10, 'x'));
}

}  // namespace

}  // namespace varnolt::report
