#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

#include "base/helper_thread.h"

namespace varnolt::report {

// Writes full buffers to a descriptor from a thread of its own, in the order
// they are handed over, while the caller composes into the next one: the
// time of the system's write calls overlaps with that of the formatting.
// The buffers go round, the caller's first one among them. A write that
// fails is remembered, and nothing is written after it.
class WriteBehind {
 public:
  // Takes `first`, which the caller is filling, for the first of the
  // buffers, each of `bufferSize` bytes, and starts the thread. Throws
  // std::bad_alloc without the memory for the others, std::system_error
  // (or std::bad_alloc) when no thread can be started.
  WriteBehind(int descriptor, char* first, size_t bufferSize);
  // Writes what is still handed over, unless a write failed, and ends the
  // thread.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Hands over the first `count` bytes of the buffer given out last, and
  // gives out the next buffer once its earlier bytes are written. nullptr
  // once a write has failed.
  char* handOver(size_t count);
  // Returns once every byte handed over is written; false once a write has
  // failed.
  bool waitForWrites();

 private:
  // Composing a buffer takes longer than writing it, but now and then a
  // write takes several times as long as usual: with a third buffer the
  // composing thread hardly ever waits, and a fourth gains nothing more.
  static constexpr size_t kBuffers = 3;

  void writeHandedOver();

  int descriptor_;
  std::unique_ptr<char[]> spare_;
  char* buffers_[kBuffers];
  size_t counts_[kBuffers] = {};
  std::mutex mutex_;
  std::condition_variable handedOver_;
  std::condition_variable written_;
  // Buffers handed over and buffers written since the start; the pending
  // ones are those between, in the order of the buffers.
  size_t handedCount_ = 0;
  size_t writtenCount_ = 0;
  bool failed_ = false;
  bool ending_ = false;
  std::optional<HelperThread> thread_;
};

}  // namespace varnolt::report
