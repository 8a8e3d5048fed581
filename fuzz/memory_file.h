#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace varnolt::fuzz {

// A file in memory that the loader opens by its path like any other, so that
// every input reaches it through the same open, size and read as a file on
// disk, without leaving files behind.
class MemoryFile {
 public:
  MemoryFile() : descriptor_(memfd_create("varnolt-fuzz-input", MFD_CLOEXEC)) {
    if (descriptor_ < 0) std::abort();
    path_ = "/proc/self/fd/" + std::to_string(descriptor_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { close(descriptor_); }

  // Replaces the file's content.
  void write(const uint8_t* data, size_t size) {
    if (ftruncate(descriptor_, 0) != 0) std::abort();
    size_t done = 0;
    while (done < size) {
      const ssize_t wrote = pwrite(descriptor_, data + done, size - done, static_cast<off_t>(done));
      if (wrote <= 0) std::abort();
      done += static_cast<size_t>(wrote);
    }
  }

  const std::string& path() const { return path_; }

 private:
  int descriptor_;
  std::string path_;
};

}  // namespace varnolt::fuzz
