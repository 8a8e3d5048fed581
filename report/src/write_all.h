#pragma once

#include <cstddef>

namespace varnolt::report {

// Writes all `count` bytes to the descriptor: a short write goes on from
// where it stopped, an interrupted one is tried again, and a descriptor
// left non-blocking is waited on while it takes no more. False when a write
// fails.
bool WriteAll(int descriptor, const char* bytes, size_t count);

}  // namespace varnolt::report
