#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace varnolt::xml {

// Copies and comparisons of the few bytes that names and values mostly are,
// in loads and stores of fixed sizes that take no call. Every byte read lies
// inside the spans given.

// Whether the `length` bytes at `a` and at `b` are the same.
inline bool SameShortBytes(const char* a, const char* b, size_t length) {
  const auto same = [a, b](size_t at, size_t size) {
    uint64_t left = 0;
    uint64_t right = 0;
    std::memcpy(&left, a + at, size);
    std::memcpy(&right, b + at, size);
    return left == right;
  };
  if (length >= 8) {
    if (length > 16) return std::memcmp(a, b, length) == 0;
    return same(0, 8) && same(length - 8, 8);
  }
  if (length >= 4) return same(0, 4) && same(length - 4, 4);
  if (length >= 2) return same(0, 2) && same(length - 2, 2);
  return length == 0 || a[0] == b[0];
}

// Moves `length` bytes from `from` to `to`, which may overlap: each piece is
// read whole before it is written.
inline void MoveShortBytes(char* to, const char* from, size_t length) {
  const auto move = [to, from](size_t size, size_t tail) {
    uint64_t first = 0;
    uint64_t last = 0;
    std::memcpy(&first, from, size);
    std::memcpy(&last, from + tail, size);
    std::memcpy(to, &first, size);
    std::memcpy(to + tail, &last, size);
  };
  if (length >= 8) {
    if (length > 16) {
      std::memmove(to, from, length);
      return;
    }
    move(8, length - 8);
  } else if (length >= 4) {
    move(4, length - 4);
  } else if (length >= 2) {
    move(2, length - 2);
  } else if (length == 1) {
    to[0] = from[0];
  }
}

// Moves `length` bytes from `from` to `to`, which stands no later, in
// blocks of sixteen bytes: each block is read before the writing reaches
// it, and the last one, which the others may write over, first of all.
inline void MoveBytesForward(char* to, const char* from, size_t length) {
  constexpr size_t kBlock = 16;
  if (length <= kBlock) {
    MoveShortBytes(to, from, length);
    return;
  }
  struct Block {
    uint64_t low;
    uint64_t high;
  };
  Block last;
  std::memcpy(&last, from + length - kBlock, kBlock);
  for (size_t at = 0; at + kBlock < length; at += kBlock) {
    Block block;
    std::memcpy(&block, from + at, kBlock);
    std::memcpy(to + at, &block, kBlock);
  }
  std::memcpy(to + length - kBlock, &last, kBlock);
}

}  // namespace varnolt::xml
