#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "report/output_writer.h"

namespace varnolt::report {

// A writer over a file that lives in memory, and what was written to it.
class MemoryOutput {
 public:
  MemoryOutput() : descriptor_(memfd_create("report", 0)), writer_(descriptor_) {}
  ~MemoryOutput() { close(descriptor_); }
  MemoryOutput(const MemoryOutput&) = delete;
  MemoryOutput& operator=(const MemoryOutput&) = delete;

  OutputWriter& writer() { return writer_; }

  // Everything written so far, the buffer included.
  std::string text() {
    writer_.flush();
    std::string written;
    char buffer[65536];
    for (off_t at = 0;;) {
      const ssize_t got = pread(descriptor_, buffer, sizeof buffer, at);
      if (got <= 0) return written;
      written.append(buffer, static_cast<size_t>(got));
      at += got;
    }
  }

 private:
  int descriptor_;
  OutputWriter writer_;
};

}  // namespace varnolt::report
