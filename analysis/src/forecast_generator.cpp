/*
 * Hashes bytes into a 64-bit value and turns a seed into a repeatable stream of draws, whole or
 * reduced below a bound. SplitMix64 spreads the one seed over the state words of
 * Xoshiro256StarStar, and each draw then moves that state on.
 */
#include "analysis/forecast_generator.h"

namespace varnolt::analysis {

namespace {

constexpr uint64_t kFnvPrime = 0x100000001b3ULL;

constexpr uint64_t RotateLeft(uint64_t value, int count) { return (value << count) | (value >> (64 - count)); }

}  // namespace

// Takes the hash so far, so calls chain: each result goes into the next, and the order of the
// bytes counts.
uint64_t HashBytes(uint64_t hash, const void* bytes, size_t size) {
  const auto* byte = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    hash ^= byte[i];
    hash *= kFnvPrime;
  }
  return hash;
}

uint64_t SplitMix64::next() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

Xoshiro256StarStar::Xoshiro256StarStar(uint64_t seed) {
  SplitMix64 spread(seed);
  for (uint64_t& word : state_) word = spread.next();
}

uint64_t Xoshiro256StarStar::next() {
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t shifted = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= shifted;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

// Of the 2^64 values of a draw, (2^64 mod bound) would land one time too
// many on some results; those are the low words below that count.
uint64_t Xoshiro256StarStar::below(uint64_t bound) {
  // The high word of draw times bound is the result, so it stays below the bound: draw 2^63 with
  // bound 4 gives 2^65, high word 2.
  unsigned __int128 product = static_cast<unsigned __int128>(next()) * bound;
  auto low = static_cast<uint64_t>(product);
  if (low < bound) {
    // Equals 2^64 mod bound without needing 2^64 itself; for bound 3 it is 1, so only a low word
    // of 0 is drawn again.
    const uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(next()) * bound;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<uint64_t>(product >> 64);
}

}  // namespace varnolt::analysis
