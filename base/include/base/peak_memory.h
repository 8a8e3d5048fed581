#pragma once

#include <cstddef>

namespace varnolt {

// The most memory the process has held in its pages so far, in bytes; 0
// where the system does not tell.
size_t PeakResidentBytes();

}  // namespace varnolt
