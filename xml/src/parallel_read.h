#pragma once

#include <cstddef>
#include <cstdint>

namespace varnolt::xml {

// How a large regular file is read: by up to `readers` threads at once,
// each taking at least `leastPerReader` bytes.
struct ReadParts {
  size_t readers;
  size_t leastPerReader;
};

// The parts for a stage of `threads` threads: a reader for each, and 32 MiB
// at least for each.
ReadParts ReadPartsFor(size_t threads);

// Reads the first `count` bytes of the regular file into `into`, in parts
// read side by side. Most of the cost of a large read is the kernel's
// faulting in of the buffer's fresh pages, which threads share out where
// one alone waits on each in turn. Gives the count of the bytes read from
// the start, fewer only where the file ended early, or -1 when a read
// failed. Where a thread cannot be started, its part is read here.
int64_t ReadInParts(int descriptor, char* into, size_t count, const ReadParts& parts);

}  // namespace varnolt::xml
