/*
 * Gives a default memory limit: half of the smaller of physical memory and the lowest limit found
 * for the process's control groups. Each usable membership line picks a limit file to look up, and
 * LimitIn goes along to turn file text into a number. SIZE_MAX means that no limit is known, so
 * results combine by std::min and a source that fails drops out.
 */
#include "xml/memory_limit.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "base/cgroup_files.h"

namespace varnolt::xml {

namespace {

// A limit file's number; SIZE_MAX for "max", an unreadable file or any
// other text.
size_t LimitIn(const std::string& text) {
  // strtoull would skip leading blanks and take a sign, wrapping "-1" to a huge value, so the
  // first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return SIZE_MAX;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || (*end != '\n' && *end != 0) || value > SIZE_MAX) return SIZE_MAX;
  return static_cast<size_t>(value);
}

// Whether a comma-separated list of controllers names the memory controller.
bool NamesMemoryController(const std::string& controllers) {
  for (size_t start = 0;;) {
    const size_t comma = controllers.find(',', start);
    // Whole entries are compared: "cpu,memory" matches at its second entry, "memoryx" does not.
    if (controllers.compare(start, comma == std::string::npos ? std::string::npos : comma - start, "memory") == 0)
      return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

size_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return SIZE_MAX;
  const auto count = static_cast<size_t>(pages);
  const auto size = static_cast<size_t>(pageSize);
  // Dividing first finds a product that would overflow before it is formed.
  return count > SIZE_MAX / size ? SIZE_MAX : count * size;
}

}  // namespace

size_t cgroupMemoryLimit(const std::string& membership, const std::string& root) {
  size_t smallest = SIZE_MAX;
  // Each line is "number:controllers:path"; the unified hierarchy has
  // number 0 and no controllers.
  for (size_t start = 0; start < membership.size();) {
    size_t end = membership.find('\n', start);
    if (end == std::string::npos) end = membership.size();
    const std::string line = membership.substr(start, end - start);
    start = end + 1;
    const size_t first = line.find(':');
    // Only the first two colons separate fields; later ones belong to the path.
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (path.empty() || path[0] != '/') continue;
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      smallest = std::min(smallest, SmallestLimitUpward(root, path, "memory.max", LimitIn));
    } else if (NamesMemoryController(controllers)) {
      smallest = std::min(smallest, SmallestLimitUpward(root + "/memory", path, "memory.limit_in_bytes", LimitIn));
    }
  }
  return smallest;
}

size_t defaultMemoryLimit() {
  const size_t group = cgroupMemoryLimit(SmallFileText("/proc/self/cgroup"), "/sys/fs/cgroup");
  // With 16 GiB of memory and a 4 GiB group limit this gives 2 GiB; with neither known, SIZE_MAX /
  // 2.
  return std::min(PhysicalMemory(), group) / 2;
}

}  // namespace varnolt::xml
