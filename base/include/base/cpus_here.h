#pragma once

#include <sched.h>

#include <cstddef>

namespace varnolt {

// How many CPUs this process may run on, at least 1.
inline size_t CpusHere() {
  cpu_set_t cpus;
  if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  const int count = CPU_COUNT(&cpus);
  return count > 0 ? static_cast<size_t>(count) : 1;
}

}  // namespace varnolt
