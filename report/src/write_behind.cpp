#include "write_behind.h"

#include <system_error>

#include "write_all.h"

namespace varnolt::report {

WriteBehind::WriteBehind(int descriptor, char* first, size_t bufferSize)
    : descriptor_(descriptor), spare_(new char[(kBuffers - 1) * bufferSize]) {
  buffers_[0] = first;
  for (size_t i = 1; i < kBuffers; ++i) buffers_[i] = spare_.get() + (i - 1) * bufferSize;
  // Last, so that a failure to start it leaves no thread to end.
  std::optional<HelperThread> started = HelperThread::Start([this] { writeHandedOver(); });
  if (!started) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  thread_.emplace(std::move(*started));
}

WriteBehind::~WriteBehind() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  handedOver_.notify_one();
  thread_.reset();
}

char* WriteBehind::handOver(size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (failed_) return nullptr;
  counts_[handedCount_ % kBuffers] = count;
  ++handedCount_;
  handedOver_.notify_one();
  // The next buffer is the one handed over kBuffers times ago.
  written_.wait(lock, [this] { return handedCount_ - writtenCount_ < kBuffers; });
  return failed_ ? nullptr : buffers_[handedCount_ % kBuffers];
}

bool WriteBehind::waitForWrites() {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [this] { return writtenCount_ == handedCount_; });
  return !failed_;
}

// The lock is let go for the writes alone. Nothing here throws: a failed
// write is recorded for the composing thread to report.
void WriteBehind::writeHandedOver() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    handedOver_.wait(lock, [this] { return writtenCount_ < handedCount_ || ending_; });
    if (writtenCount_ == handedCount_) return;
    const size_t next = writtenCount_ % kBuffers;
    lock.unlock();
    const bool wrote = WriteAll(descriptor_, buffers_[next], counts_[next]);
    lock.lock();
    ++writtenCount_;
    if (!wrote) {
      // What is still pending goes unwritten.
      failed_ = true;
      writtenCount_ = handedCount_;
    }
    written_.notify_one();
  }
}

}  // namespace varnolt::report
