/*
 * Runs a program as a child process for a test, feeds it input and collects its output, exit code
 * and running time. RunProgram sets up pipes, environment and arguments, spawns the child, then
 * lets Pump move the data until the outputs close or the deadline passes. After that it waits for
 * the exit or kills the child, so that the child is reaped before the result is returned. The
 * helpers at the end take log text apart and find fixtures.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace varnolt::support {

namespace {

using Clock = std::chrono::steady_clock;

void CheckSys(int result, const char* what) {
  if (result != 0) throw std::runtime_error(std::string(what) + " failed");
}

// An entry without "=" is a name as a whole, since find then gives npos: "TZ=UTC" and "TZ" both
// give "TZ".
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

bool IsLocaleOrZone(const std::string& name) {
  return name == "LANG" || name == "TZ" || name.compare(0, 3, "LC_") == 0;
}

// The test's environment without locale and zone, TZ=UTC, then the case's own settings.
std::vector<std::string> EnvironmentOf(const ProgramOptions& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!IsLocaleOrZone(NameOf(*entry))) entries.emplace_back(*entry);
  }
  entries.emplace_back("TZ=UTC");
  // A setting first removes the entries of its name, then is added if it has a "=". So
  // "TZ=Asia/Tokyo" replaces the default zone, while a bare "TZ" leaves the variable unset.
  for (const std::string& setting : options.environment) {
    const std::string name = NameOf(setting);
    std::vector<std::string> kept;
    for (std::string& entry : entries) {
      if (NameOf(entry) != name) kept.push_back(std::move(entry));
    }
    entries = std::move(kept);
    if (setting.find('=') != std::string::npos) entries.push_back(setting);
  }
  return entries;
}

// The pointers lead into the strings of `texts`, which must outlive them and stay unchanged. The
// null at the end is how posix_spawn finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  // True means that the child has been reaped and `status` is set. Don't call it again after that:
  // waitpid would fail and this would throw.
  bool Exited(int& status) {
    for (;;) {
      const pid_t got = waitpid(pid_, &status, WNOHANG);
      if (got == pid_) return true;
      if (got == 0) return false;
      if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
  }
  // Only for a child not yet reaped, as its pid can't belong to another process until then.
  void Kill() { kill(pid_, SIGKILL); }

 private:
  pid_t pid_;
};

// Feeds the input and drains the outputs together, so that a child that
// writes much to one stream never blocks on a full pipe. Returns when both
// outputs are closed, or when the deadline has passed.
bool Pump(int& inFd, const ProgramOptions& options, int outFd, int errFd, ProgramRun& run, Clock::time_point deadline) {
  size_t written = 0;
  // With nothing to send, closing the pipe at once gives the child an end of file instead of a
  // wait for input.
  if (options.input.empty() && !options.holdInputOpen) {
    close(inFd);
    inFd = -1;
  }
  char buffer[65536];
  while (outFd >= 0 || errFd >= 0) {
    // Whole milliseconds, rounded down: with 0.6 ms left this is 0 and counts as the deadline
    // passed. A poll that times out reports no events and comes back here.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fds[3];
    int count = 0;
    if (outFd >= 0) fds[count++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[count++] = {errFd, POLLIN, 0};
    const bool feeding = inFd >= 0 && written < options.input.size();
    if (feeding) fds[count++] = {inFd, POLLOUT, 0};
    if (poll(fds, count, static_cast<int>(left)) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (int i = 0; i < count; ++i) {
      // Any event leads to a read or write, not just POLLIN or POLLOUT, because a closed pipe may
      // report only a hang-up; the read then returns 0 and the descriptor is closed below.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inFd) {
        const ssize_t put = write(inFd, options.input.data() + written, options.input.size() - written);
        if (put > 0) written += static_cast<size_t>(put);
        if (put < 0 || (written == options.input.size() && !options.holdInputOpen)) {
          close(inFd);
          inFd = -1;
        }
        continue;
      }
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (fds[i].fd == outFd ? run.out : run.err).append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        (fds[i].fd == outFd ? outFd : errFd) = -1;
      }
    }
  }
  return true;
}

// Non-blocking, so that an empty pipe ends the loop even where a write end is still open.
std::string Drain(int fd) {
  std::string left;
  char buffer[4096];
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) left.append(buffer, static_cast<size_t>(got));
  return left;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& args, const ProgramOptions& options) {
  // `out` stays at -1 unless the output is captured, and Pump then waits for stderr alone.
  // Close-on-exec keeps the pipes' own descriptors out of the child: if it held the write end of
  // its input, it would never see the end of it.
  int in[2], out[2] = {-1, -1}, err[2];
  CheckSys(pipe2(in, O_CLOEXEC), "pipe");
  CheckSys(pipe2(err, O_CLOEXEC), "pipe");
  if (options.output == StandardOutput::Captured) CheckSys(pipe2(out, O_CLOEXEC), "pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  switch (options.output) {
    case StandardOutput::Captured:
      posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
      break;
    case StandardOutput::IntoStderr:
      // Both streams share one pipe, so `run.err` holds them in the order written and `run.out`
      // stays empty.
      posix_spawn_file_actions_adddup2(&actions, err[1], STDOUT_FILENO);
      break;
    case StandardOutput::File:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputPath.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
      break;
    case StandardOutput::Closed:
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
      break;
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

  const std::string binary = options.binary.empty() ? VARNOLT_BINARY : options.binary;
  std::vector<std::string> argvText{binary};
  if (options.addressSpaceKilobytes != 0) {
    const std::string limit = std::to_string(options.addressSpaceKilobytes);
    // The shell limits itself, then becomes the program by exec, so the pid, the signals and the
    // exit status are the program's own. The binary is "$0" and the arguments are "$@", which
    // spares them any quoting.
    argvText = {"/bin/sh", "-c", "ulimit -v " + limit + " && exec \"$0\" \"$@\"", binary};
  }
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv = Pointers(argvText);
  std::vector<std::string> environmentText = EnvironmentOf(options);
  std::vector<char*> environment = Pointers(environmentText);

  ProgramRun run;
  const auto start = Clock::now();
  pid_t pid = 0;
  // The child takes the CPUs of the thread that starts it.
  cpu_set_t cpus;
  CheckSys(sched_getaffinity(0, sizeof cpus, &cpus), "sched_getaffinity");
  // The calling thread is narrowed to the first CPU it may use, just for the spawn, and gets its
  // old set back before the result of the spawn is looked at.
  if (options.oneCpu) {
    cpu_set_t first;
    CPU_ZERO(&first);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &cpus)) continue;
      CPU_SET(cpu, &first);
      break;
    }
    CheckSys(sched_setaffinity(0, sizeof first, &first), "sched_setaffinity");
  }
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
  if (options.oneCpu) CheckSys(sched_setaffinity(0, sizeof cpus, &cpus), "sched_setaffinity");
  posix_spawn_file_actions_destroy(&actions);
  if (!options.holdInputOpen) close(in[0]);
  // The parent must give up its write ends, or the outputs would never reach their end and Pump
  // would run until the deadline.
  if (out[1] >= 0) close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    for (int fd : {in[0], in[1], out[0], err[0]}) {
      if (fd >= 0) close(fd);
    }
    throw std::runtime_error("cannot start " + binary);
  }

  Child child(pid);
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(options.timeoutSeconds));
  int inFd = in[1];
  int status = 0;
  bool exited = false;
  if (Pump(inFd, options, out[0], err[0], run, deadline)) {
    // Both outputs are closed; the program may still be on its way out.
    while (!(exited = child.Exited(status)) && Clock::now() < deadline) usleep(1000);
  }
  // Reached by a child that kept an output open too long and by one that closed both but didn't
  // exit in time. The loop after the kill reaps it.
  if (!exited) {
    run.timedOut = true;
    child.Kill();
    while (!child.Exited(status)) usleep(1000);
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (inFd >= 0) close(inFd);
  // The parent kept the read end too, so what the child left in the pipe can still be read here.
  if (options.holdInputOpen) {
    run.unreadInput = Drain(in[0]);
    close(in[0]);
  }
  // A child that timed out or died by a signal leaves `exitCode` at its initial value.
  if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& input) {
  ProgramOptions options;
  options.input = input;
  return RunProgram(args, options);
}

std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < log.size();) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    // Drops a prefix of eight characters and ": ", so "12:34:56: done" becomes "done". A line of
    // just ten characters is kept whole.
    lines.push_back(line.size() > 10 && line.compare(8, 2, ": ") == 0 ? line.substr(10) : line);
    start = end + 1;
  }
  return lines;
}

std::string WithoutTimeStamps(const std::string& log) {
  std::string text;
  for (const std::string& line : LogLines(log)) text += line + "\n";
  return text;
}

// Line ends at the end of the text are skipped first: "a\nb\n\n" gives "b".
std::string LastLine(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') --end;
  const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

std::string FixturePath(const std::string& name) { return std::string(VARNOLT_FIXTURES) + name; }

}  // namespace varnolt::support
