#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "analysis/local_time.h"

namespace varnolt::analysis {

// One converter for each thread that reads time stamps, kept for a whole
// run: a converter learns the zone's offsets once, which costs probes of the
// C library that a fresh one for each top task would make again. The
// converters share one lock for the dependency's date code.
class ConverterPool {
 public:
  explicit ConverterPool(size_t threads) {
    for (size_t i = 0; i < threads; ++i) converters_.emplace_back(&dependencyLock_);
  }
  ConverterPool(const ConverterPool&) = delete;
  ConverterPool& operator=(const ConverterPool&) = delete;

  // The threads that may read at once: one converter each.
  size_t size() const { return converters_.size(); }
  LocalTimeConverter& operator[](size_t thread) { return converters_[thread]; }
  // From here on one thread reads: what the others' converters learnt goes.
  void keepOne() {
    while (converters_.size() > 1) converters_.pop_back();
  }

 private:
  std::mutex dependencyLock_;
  // A converter keeps a pointer into its own map: it is never moved.
  std::deque<LocalTimeConverter> converters_;
};

}  // namespace varnolt::analysis
