#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>

namespace varnolt {

// How many CPUs this process may run on, at least 1.
inline size_t CpusHere() {
  cpu_set_t cpus;
  if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  const int count = CPU_COUNT(&cpus);
  return count > 0 ? static_cast<size_t>(count) : 1;
}

// The threads that a stage of a run which splits its work takes at most:
// reading the figures, composing the report. Beyond some eight, the work
// each thread gets on a large outline no longer pays for its hand-overs.
inline constexpr size_t kMostThreadsPerStage = 8;

inline size_t ThreadsPerStage() { return std::min(CpusHere(), kMostThreadsPerStage); }

}  // namespace varnolt
