#include "support/terminal_run.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace varnolt::support {

namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Everything up to the end, or to the EIO that a terminal's reader gets
// once the last writer is gone.
std::string ReadToTheEnd(int descriptor) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return text;
    }
  }
}

}  // namespace

ProgramRun RunOnATerminal(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  std::vector<std::string> argvText{VARNOLT_BINARY};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<std::string> environmentText = environment;
  // Made before the fork: the child only puts its descriptors in place.
  std::vector<char*> argv = Pointers(argvText);
  std::vector<char*> envp = Pointers(environmentText);
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  termios raw{};
  cfmakeraw(&raw);
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, &raw, nullptr);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    dup2(err[1], STDERR_FILENO);
    execve(VARNOLT_BINARY, argv.data(), envp.data());
    _exit(127);
  }
  close(err[1]);
  ProgramRun run;
  // The log is a few lines, which the pipe holds while the terminal is read.
  run.out = ReadToTheEnd(terminal);
  close(terminal);
  run.err = ReadToTheEnd(err[0]);
  close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

}  // namespace varnolt::support
