#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "analysis/local_days.h"
#include "analysis/local_time.h"

namespace varnolt::analysis {

// What one thread that reads time stamps reads the zone with: a converter
// of local times to instants and the local days of instants found.
struct ZoneReader {
  explicit ZoneReader(std::mutex* dependencyLock) : converter(dependencyLock) {}
  LocalTimeConverter converter;
  LocalDays days;
};

// One zone reader for each thread that reads time stamps, kept for a whole
// run: a converter learns the zone's offsets once, which costs probes of the
// C library that a fresh one for each top task would make again, and the
// days found spare the C library's conversion, whose lock the threads would
// wait for. The converters share one lock for the dependency's date code.
class ConverterPool {
 public:
  explicit ConverterPool(size_t threads) : readers_(threads) {}
  ConverterPool(const ConverterPool&) = delete;
  ConverterPool& operator=(const ConverterPool&) = delete;

  // The threads that may read at once: one reader each.
  size_t size() const { return readers_.size(); }
  // The reader of one thread, made when it first reads there, so that a
  // pool for many threads holds only the readers that read, and a reader
  // that cannot be made fails inside the reading that wants it. One thread
  // at a time asks for each.
  ZoneReader& operator[](size_t thread) {
    std::unique_ptr<ZoneReader>& reader = readers_[thread];
    if (!reader) reader = std::make_unique<ZoneReader>(&dependencyLock_);
    return *reader;
  }
  // From here on one thread reads: what the others' readers learnt goes.
  void keepOne() { readers_.resize(1); }

 private:
  std::mutex dependencyLock_;
  // A converter keeps a pointer into its own map: it is never moved.
  std::vector<std::unique_ptr<ZoneReader>> readers_;
};

}  // namespace varnolt::analysis
