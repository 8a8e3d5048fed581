#include "base/peak_memory.h"

#include <sys/resource.h>

namespace varnolt {

size_t PeakResidentBytes() {
  struct rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss < 0) return 0;
  return static_cast<size_t>(usage.ru_maxrss) * 1024;  // in KiB on Linux
}

}  // namespace varnolt
