#include "pause.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace varnolt::app {

namespace {

// Reads one byte, retrying on signals; false at the end of input or on any
// error, a closed descriptor included, so that the pause never hangs.
bool ReadByte(char& byte) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

void WaitForKeyPress() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char byte = 0;
  ReadByte(byte);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void WaitForLine() {
  char byte = 0;
  while (ReadByte(byte) && byte != '\n') {
  }
}

}  // namespace

void PauseForUser() {
  std::fputs("Press any key to continue . . . ", stderr);
  std::fflush(stderr);
  if (isatty(STDIN_FILENO))
    WaitForKeyPress();
  else
    WaitForLine();
  std::fputs("\n", stderr);
  std::fflush(stderr);
}

}  // namespace varnolt::app
