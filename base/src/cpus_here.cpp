#include "base/cpus_here.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/cgroup_files.h"

namespace varnolt {

namespace {

// A whole number of digits alone from `at` up to `end`; false for any other text.
bool ReadCount(const char* at, const char* end, unsigned long long& value) {
  if (at == end || *at < '0' || *at > '9') return false;
  errno = 0;
  char* stop = nullptr;
  value = std::strtoull(at, &stop, 10);
  return errno == 0 && stop == end;
}

size_t AffinityCpus() {
  cpu_set_t cpus;
  if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  const int count = CPU_COUNT(&cpus);
  return count > 0 ? static_cast<size_t>(count) : 1;
}

}  // namespace

size_t CpusInQuota(const std::string& cpuMax) {
  std::string text = cpuMax;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return SIZE_MAX;
  const char* start = text.c_str();
  unsigned long long quota = 0;
  unsigned long long period = 0;
  if (!ReadCount(start, start + blank, quota) || !ReadCount(start + blank + 1, start + text.size(), period) ||
      period == 0)
    return SIZE_MAX;
  return static_cast<size_t>(std::max<unsigned long long>(1, quota / period + (quota % period != 0)));
}

size_t CgroupCpuLimit(const std::string& membership, const std::string& root) {
  // The unified hierarchy's line is "0::path"; the first version's CPU
  // controller has no such one file, and is not read.
  for (size_t start = 0; start < membership.size();) {
    size_t end = membership.find('\n', start);
    if (end == std::string::npos) end = membership.size();
    const std::string line = membership.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, 3, "0::") != 0 || line.size() < 4 || line[3] != '/') continue;
    return SmallestLimitUpward(root, line.substr(3), "cpu.max", CpusInQuota);
  }
  return SIZE_MAX;
}

size_t CpusHere() {
  const size_t affinity = AffinityCpus();
  try {
    return std::min(affinity, CgroupCpuLimit(SmallFileText("/proc/self/cgroup"), "/sys/fs/cgroup"));
  } catch (const std::bad_alloc&) {
    // Without the memory to read the group's files, the mask alone counts.
    return affinity;
  }
}

size_t ThreadsPerStage(size_t cpus, std::optional<size_t> asked) {
  return std::min({cpus, asked.value_or(kMostThreadsPerStage), kMostThreadsPerStage});
}

// Asked once a run: a run with many top-level tasks reads the figures of
// each, and the kernel's files would be read again for every one.
size_t ThreadsPerStage() {
  static const size_t threads = ThreadsPerStage(CpusHere(), std::nullopt);
  return threads;
}

}  // namespace varnolt
