#include "parallel_read.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <thread>

#include "base/cpus_here.h"

namespace varnolt::xml {

namespace {

constexpr size_t kMostReaders = 8;
constexpr size_t kLeastPerReader = size_t{32} << 20;
// Parts begin on the bounds of huge pages, so that no two readers fault in
// the same one.
constexpr size_t kPartAlignment = size_t{2} << 20;

// Reads the bytes from `offset` up to `offset + count`: gives how many came
// before the end of the file, or -1.
int64_t ReadPart(int descriptor, char* into, size_t offset, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(descriptor, into + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

struct Part {
  size_t offset = 0;
  size_t count = 0;
  int64_t got = 0;
};

// At most kMostReaders parts, held without a call to the allocator: a small
// file's read costs no more than it did in one part.
struct Split {
  std::array<Part, kMostReaders> parts;
  size_t count = 0;
};

Split SplitIntoParts(size_t count, const ReadParts& parts) {
  const size_t least = std::max<size_t>(parts.leastPerReader, 1);
  const size_t readers = std::clamp<size_t>(std::min(parts.readers, count / least), 1, kMostReaders);
  size_t each = (count + readers - 1) / readers;
  if (each > kPartAlignment) each = (each + kPartAlignment - 1) / kPartAlignment * kPartAlignment;
  Split split;
  for (size_t offset = 0; split.count == 0 || offset < count; offset += each)
    split.parts[split.count++] = {offset, std::min(each, count - offset)};
  return split;
}

}  // namespace

ReadParts ReadPartsHere() { return {std::min(CpusHere(), kMostReaders), kLeastPerReader}; }

int64_t ReadInParts(int descriptor, char* into, size_t count, const ReadParts& parts) {
  Split split = SplitIntoParts(count, parts);
  const auto readPart = [descriptor, into](Part& part) {
    part.got = ReadPart(descriptor, into + part.offset, part.offset, part.count);
  };
  std::array<std::thread, kMostReaders> readers;
  size_t here = 1;  // the first part not given to a thread of its own
  for (; here < split.count; ++here) {
    try {
      readers[here] = std::thread(readPart, std::ref(split.parts[here]));
    } catch (const std::exception&) {
      // No thread to be had, or no memory for one: the rest is read here.
      break;
    }
  }
  readPart(split.parts[0]);
  for (size_t i = here; i < split.count; ++i) readPart(split.parts[i]);
  for (std::thread& reader : readers) {
    if (reader.joinable()) reader.join();
  }
  // A part that came short ends the file: what later parts read, of a file
  // that grew again meanwhile, does not follow on from it.
  for (size_t i = 0; i < split.count; ++i) {
    const Part& part = split.parts[i];
    if (part.got < 0) return -1;
    if (static_cast<size_t>(part.got) < part.count) return static_cast<int64_t>(part.offset) + part.got;
  }
  return static_cast<int64_t>(count);
}

}  // namespace varnolt::xml
