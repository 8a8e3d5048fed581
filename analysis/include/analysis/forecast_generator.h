#pragma once

#include <cstddef>
#include <cstdint>

namespace varnolt::analysis {

// The forecast's runs must draw the same weeks on every build and machine,
// so its generator is written out here rather than taken from the standard
// library, whose distributions each library implements its own way.

// FNV-1a, 64 bits: `hash` taken on by `size` bytes. Start from kFnvOffset.
inline constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
uint64_t HashBytes(uint64_t hash, const void* bytes, size_t size);

// SplitMix64: a counter stepped by the golden ratio and mixed; used only to
// spread one 64-bit seed over the larger state below.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  uint64_t next();

 private:
  uint64_t state_;
};

// xoshiro256** 1.0, its state filled by SplitMix64 from the seed (never all
// zero that way: SplitMix64 is a bijection of its counter, and four
// successive outputs are not all zero).
class Xoshiro256StarStar {
 public:
  explicit Xoshiro256StarStar(uint64_t seed);
  // A state given word for word, as the algorithm's published outputs are.
  Xoshiro256StarStar(uint64_t s0, uint64_t s1, uint64_t s2, uint64_t s3) : state_{s0, s1, s2, s3} {}
  uint64_t next();
  // A whole number from 0 to `bound` - 1, each equally likely: the high word
  // of a 128-bit product, the draws that would favour some values rejected
  // (multiply-and-reject). `bound` is at least 1.
  uint64_t below(uint64_t bound);

 private:
  uint64_t state_[4];
};

}  // namespace varnolt::analysis
