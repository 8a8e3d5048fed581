#include "write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace varnolt::report {

namespace {

// A descriptor that the caller left non-blocking takes no more while its
// reader lags behind; that is no failure, and the writing waits for room.
bool WaitForRoom(int descriptor) {
  pollfd room{descriptor, POLLOUT, 0};
  while (poll(&room, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

bool WriteAll(int descriptor, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitForRoom(descriptor)) continue;
      return false;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace varnolt::report
