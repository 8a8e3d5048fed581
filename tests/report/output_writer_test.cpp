// The writer: whole output in order, every write checked, line by line on
// a terminal only; past a buffer, written from a thread of its own.
#include "report/output_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/fatal_message.h"
#include "memory_output.h"

namespace varnolt::report {

namespace {

const char kWriteFailure[] = "Can't write the report to standard output, terminating";

// The writer's buffer holds 256 KiB; the first that is full starts the
// thread.
const size_t kMoreThanABuffer = size_t{300} << 10;

// Lines of different lengths, by default 4 MB in all: several times the
// buffer.
std::string ManyLines(size_t bytes = 4000000) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) text += std::string(static_cast<size_t>(i % 97), 'a' + i % 26) + "\n";
  return text;
}

// Every other line is composed in place, the way the report's lines are.
void WriteLines(OutputWriter& out, std::string_view text) {
  for (size_t start = 0, line = 0; start < text.size(); ++line) {
    const size_t end = text.find('\n', start);
    const std::string_view piece = text.substr(start, end - start);
    char* room = line % 2 == 0 ? out.lineRoom(piece.size() + 1) : nullptr;
    if (room != nullptr) {
      std::memcpy(room, piece.data(), piece.size());
      room[piece.size()] = '\n';
      out.endLineAt(room + piece.size() + 1);
    } else {
      out.append(piece);
      out.endLine();
    }
    start = end + 1;
  }
}

// All that a file holds, read from its start.
std::string FileText(int descriptor) {
  std::string text;
  char buffer[65536];
  for (ssize_t got; (got = pread(descriptor, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;) {
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

// A file on the disk of the test's temporary folder, with no name.
int TemporaryFile() { return open(testing::TempDir().c_str(), O_TMPFILE | O_RDWR, 0600); }

// A pipe of 4 KiB whose reader takes a little at a time and pauses: each
// write waits for it, and the buffers handed over queue up behind.
class SlowPipe {
 public:
  SlowPipe() {
    if (pipe(ends_) != 0) throw std::runtime_error("no pipe");
    fcntl(ends_[1], F_SETPIPE_SZ, 4096);
    reader_ = std::thread([this] { readSlowly(); });
  }
  ~SlowPipe() {
    if (reader_.joinable()) received();
  }
  SlowPipe(const SlowPipe&) = delete;
  SlowPipe& operator=(const SlowPipe&) = delete;

  int writeEnd() const { return ends_[1]; }
  // The bytes read so far and those waiting in the pipe: all that the
  // writes have given it.
  size_t arrived() {
    const std::lock_guard<std::mutex> lock(mutex_);
    int waiting = 0;
    ioctl(ends_[0], FIONREAD, &waiting);
    return received_.size() + static_cast<size_t>(waiting);
  }
  // Everything read, once the writing end is closed.
  std::string received() {
    close(ends_[1]);
    reader_.join();
    close(ends_[0]);
    return received_;
  }

 private:
  // The wait for bytes goes without the lock, so that arrived() never waits
  // for a write.
  void readSlowly() {
    char buffer[4096];
    for (pollfd ready{ends_[0], POLLIN, 0}; poll(&ready, 1, -1) >= 0; usleep(100)) {
      const std::lock_guard<std::mutex> lock(mutex_);
      const ssize_t got = read(ends_[0], buffer, sizeof buffer);
      if (got == 0) return;
      if (got > 0) received_.append(buffer, static_cast<size_t>(got));
    }
  }

  int ends_[2];
  std::mutex mutex_;
  std::string received_;
  std::thread reader_;
};

// With SIGPIPE ignored, a pipe without a reader fails the write instead of
// ending the process.
class IgnoredSigpipe {
 public:
  IgnoredSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~IgnoredSigpipe() { sigaction(SIGPIPE, &saved_, nullptr); }
  IgnoredSigpipe(const IgnoredSigpipe&) = delete;
  IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

 private:
  struct sigaction saved_ {};
};

TEST(OutputWriter, WritesEveryLineInOrder) {
  const std::string text = ManyLines();
  MemoryOutput output;
  WriteLines(output.writer(), text);
  output.writer().append(std::string(3000000, 'x'));
  output.writer().appendRepeated(' ', 2500000);
  EXPECT_EQ(output.text(), text + std::string(3000000, 'x') + std::string(2500000, ' '));
}

// Through a pipe that its reader empties slowly, and to a file on disk.
TEST(OutputWriter, ALongReportArrivesWholeAndInOrder) {
  const std::string text = ManyLines(1500000) + std::string(700000, 'x') + "\n";
  {
    SlowPipe pipe;
    {
      OutputWriter out(pipe.writeEnd());
      WriteLines(out, text);
      out.flush();
    }
    EXPECT_EQ(pipe.received(), text) << "through a pipe";
  }
  const int file = TemporaryFile();
  ASSERT_GE(file, 0);
  {
    OutputWriter out(file);
    WriteLines(out, text);
    out.flush();
  }
  EXPECT_EQ(FileText(file), text) << "to a file";
  close(file);
}

// What is composed before each flush() has all reached the pipe or the
// file when it returns, while the writer stays; reports of one buffer and
// of several take turns. The pipe's slow reader keeps the last write of a
// flush going for milliseconds.
TEST(OutputWriter, FlushReturnsOnceAllIsWritten) {
  const std::vector<std::string> texts = {ManyLines(100000), ManyLines(1300000), ManyLines(5000), ManyLines(700000)};
  std::string all;
  for (const std::string& text : texts) all += text;
  {
    SlowPipe pipe;
    {
      OutputWriter out(pipe.writeEnd());
      size_t written = 0;
      for (const std::string& text : texts) {
        WriteLines(out, text);
        written += text.size();
        out.flush();
        EXPECT_EQ(pipe.arrived(), written);
      }
    }
    EXPECT_EQ(pipe.received(), all);
  }
  const int file = TemporaryFile();
  ASSERT_GE(file, 0);
  {
    OutputWriter out(file);
    std::string written;
    for (const std::string& text : texts) {
      WriteLines(out, text);
      written += text;
      out.flush();
      EXPECT_EQ(FileText(file), written) << "after " << written.size() << " bytes";
    }
  }
  close(file);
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

// A control whose two bytes fall on both sides of a write: the writer's
// parts of 4 KiB, and its full buffer of 256 KiB. A carriage return at
// the very end is shown by flush(), as no line end can follow it.
void WriteControlsAcrossWrites(OutputWriter& out) {
  out.append(std::string(4095, 'a') + "\xc2\x9b\r");
  out.endLine();
  out.append(std::string((size_t{256} << 10) - 1, 'b') + "\xc2\x9b");
  out.endLine();
  out.append("c\r");
  out.flush();
}

// What a terminal is shown of what `write` writes to a writer on it: up to
// the device's close, once `write` returns or once the writer is gone.
template <typename Write>
std::string ShownOnATerminal(Write&& write, bool closedBeforeTheWriterGoes) {
  termios raw{};
  cfmakeraw(&raw);  // no line ends added: the terminal reads what is written
  int terminal = -1, device = -1;
  if (openpty(&terminal, &device, nullptr, &raw, nullptr) != 0) throw std::runtime_error("no terminal");
  std::string shown;
  std::thread reader([&] {
    char text[65536];
    // The end, or EIO once the device is closed.
    for (ssize_t got; (got = read(terminal, text, sizeof text)) > 0;) shown.append(text, static_cast<size_t>(got));
  });
  {
    OutputWriter out(device);
    write(out);
    // What the writer would write as it goes now fails unseen.
    if (closedBeforeTheWriterGoes) close(device);
  }
  if (!closedBeforeTheWriterGoes) close(device);
  reader.join();
  close(terminal);
  return shown;
}

TEST(OutputWriter, ShowsATerminalItsControlsAcrossWrites) {
  const std::string shown = ShownOnATerminal(WriteControlsAcrossWrites, true);
  const std::string expected =
      std::string(4095, 'a') + "M-^[\r\n" + std::string((size_t{256} << 10) - 1, 'b') + "M-^[\nc^M";
  EXPECT_TRUE(shown == expected) << "the terminal was shown " << shown.size() << " bytes for " << expected.size();
  // A writer that goes unflushed, as while a failure is on its way.
  EXPECT_EQ(ShownOnATerminal([](OutputWriter& out) { out.append("d\x1b\xc2"); }, false), "d^[\xc2");

  MemoryOutput file;
  WriteControlsAcrossWrites(file.writer());
  EXPECT_TRUE(file.text() == std::string(4095, 'a') + "\xc2\x9b\r\n" + std::string((size_t{256} << 10) - 1, 'b') +
                                 "\xc2\x9b\nc\r");
}

// A line of `bytes`: the failure comes out by flush() at the latest, in
// this thread when one buffer holds the line, from the writing thread's
// hand-overs when it takes several.
void ExpectWriteFailure(int descriptor, size_t bytes) {
  OutputWriter out(descriptor);
  try {
    out.append(std::string(bytes, 'a'));
    out.endLine();
    out.flush();
    ADD_FAILURE() << "the write of " << bytes << " bytes did not fail";
  } catch (const FatalMessage& fatal) {
    EXPECT_EQ(fatal.text, kWriteFailure);
  }
}

TEST(OutputWriter, FailedWritesEndTheRun) {
  for (const size_t bytes : {size_t{6}, 3 * kMoreThanABuffer}) {
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ExpectWriteFailure(full, bytes);
    close(full);

    ExpectWriteFailure(-1, bytes);  // no such descriptor: a closed standard output

    const IgnoredSigpipe ignored;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    ExpectWriteFailure(ends[1], bytes);
    close(ends[1]);
  }
}

// A FIFO whose reader went fails the writes; once another reader opens it,
// it would take them again. The failure is reported, and again by the next
// flush(), and not a byte reaches the new reader: from this thread, or from
// the writer's own once a buffer is full.
TEST(OutputWriter, NothingIsWrittenAfterAFailure) {
  const IgnoredSigpipe ignored;
  const std::string path = testing::TempDir() + "varnolt-" + std::to_string(getpid()) + "-report-fifo";
  for (const size_t bytes : {size_t{10}, kMoreThanABuffer}) {
    unlink(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A reader there lets the writer open without waiting.
    const int gone = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(gone, 0);
    const int descriptor = open(path.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    close(gone);
    int reader = -1;
    {
      OutputWriter out(descriptor);
      EXPECT_THROW(
          {
            out.append(std::string(bytes, 'x'));
            out.flush();
          },
          FatalMessage);
      reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(reader, 0);
      EXPECT_THROW(
          {
            WriteLines(out, ManyLines(bytes));
            out.flush();
          },
          FatalMessage);
      out.append("left for the end");
    }
    close(descriptor);
    char byte;
    EXPECT_EQ(read(reader, &byte, 1), 0) << bytes << " bytes";
    close(reader);
  }
  unlink(path.c_str());
}

// The composing thread leaves on an exception of its own, with buffers
// still to write: the writer writes them as it goes, and neither throws nor
// waits for ever, also when a write of its has failed unseen.
TEST(OutputWriter, GoesWhileAnotherExceptionIsOnItsWay) {
  const std::string text = ManyLines(1500000);
  SlowPipe pipe;
  EXPECT_THROW(
      {
        OutputWriter out(pipe.writeEnd());
        WriteLines(out, text);
        throw std::runtime_error("elsewhere");
      },
      std::runtime_error);
  EXPECT_EQ(pipe.received(), text);

  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_THROW(
      {
        OutputWriter out(full);
        out.append(std::string(kMoreThanABuffer, 'x'));
        throw std::runtime_error("elsewhere");
      },
      std::runtime_error);
  close(full);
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
  const size_t firstLines = text.find('\n', kMoreThanABuffer) + 1;
  EXPECT_NO_THROW({
    OutputWriter out(ends[1]);
    // The first full buffer starts the writer's thread, which takes the
    // signals from then on.
    WriteLines(out, std::string_view(text).substr(0, firstLines));
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    WriteLines(out, std::string_view(text).substr(firstLines));
    out.flush();
  });
  const itimerval stop{};
  setitimer(ITIMER_REAL, &stop, nullptr);
  pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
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
