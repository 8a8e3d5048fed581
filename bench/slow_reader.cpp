// Reads standard input to its end as a slow consumer of a report does: reads
// of at most 64 KB, a pause between each two, and the bytes thrown away.
//   slow_reader [MILLISECONDS]   the pause, 1 ms unless given

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const long milliseconds = argc > 1 ? std::atol(argv[1]) : 1;
  const timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000};
  static char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      std::perror("read");
      return 1;
    }
    nanosleep(&pause, nullptr);
  }
}
