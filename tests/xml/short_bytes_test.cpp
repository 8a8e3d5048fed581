// The copies and comparisons of fixed sizes against memmove and memcmp, at
// every length across the sizes they switch at and every overlap.
#include "short_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace varnolt::xml {

namespace {

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (i * 7) % 26);
  return bytes;
}

TEST(ShortBytes, MoveIsMemmoveAtEveryLengthAndOverlap) {
  for (size_t length = 0; length <= 40; ++length) {
    for (int shift = -20; shift <= 20; ++shift) {
      std::string ours = Pattern(100);
      std::string theirs = ours;
      MoveShortBytes(ours.data() + 30 + shift, ours.data() + 30, length);
      std::memmove(theirs.data() + 30 + shift, theirs.data() + 30, length);
      ASSERT_EQ(ours, theirs) << "length " << length << ", shift " << shift;
    }
  }
}

TEST(ShortBytes, SameIsMemcmpAtEveryLengthAndEveryDifferingByte) {
  for (size_t length = 0; length <= 40; ++length) {
    const std::string a = Pattern(length);
    EXPECT_TRUE(SameShortBytes(a.data(), a.c_str(), length)) << length;
    for (size_t at = 0; at < length; ++at) {
      std::string b = a;
      b[at] = static_cast<char>(b[at] ^ 0x20);
      EXPECT_FALSE(SameShortBytes(a.data(), b.data(), length)) << length << " at " << at;
    }
  }
}

}  // namespace

}  // namespace varnolt::xml
