#include "parallel_read.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "base/cpus_here.h"
#include "base/run_parts.h"

namespace varnolt::xml {

namespace {

constexpr size_t kMostReaders = kMostThreadsPerStage;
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

ReadParts ReadPartsFor(size_t threads) { return {threads, kLeastPerReader}; }

int64_t ReadInParts(int descriptor, char* into, size_t count, const ReadParts& parts) {
  Split split = SplitIntoParts(count, parts);
  RunParts(split.count, split.count, [descriptor, into, &split](size_t index, size_t) {
    Part& part = split.parts[index];
    part.got = ReadPart(descriptor, into + part.offset, part.offset, part.count);
  });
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
