/*
 * Gathers a whole file into a string, 4096 bytes at a time.
 */
#include "base/cgroup_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace varnolt {

std::string SmallFileText(const std::string& path) {
  std::string text;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // An error after some bytes ends the loop as the file's end does, so the text may be cut
    // short.
    if (got <= 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  ::close(descriptor);
  return text;
}

}  // namespace varnolt
