#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scanner.h"

namespace varnolt::xml {

// Runs of bytes that the scanning loops step over, taken eight bytes at a
// time where they can be: indentation and text are most of a document.
// Only whole words before the terminator are read.

inline constexpr uint64_t kEveryByte = 0x0101010101010101u;
inline constexpr uint64_t kHighBits = 0x8080808080808080u;

inline uint64_t WordAt(const unsigned char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit of each byte of the word that equals `byte`. A borrow can
// only mark bytes above one that is equal, so the lowest mark is always
// exact, and so is whether there is any.
inline uint64_t BytesEqualTo(uint64_t word, unsigned char byte) {
  const uint64_t x = word ^ (kEveryByte * byte);
  return (x - kEveryByte) & ~x & kHighBits;
}

// How many bytes of the word, in the order of the text, stand before the
// first one with a bit set in `marks`, which is not zero.
inline size_t BytesBeforeMark(uint64_t marks) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of the text is the word's lowest");
  return static_cast<size_t>(__builtin_ctzll(marks)) / 8;
}

// The offset of the first byte from `at` that is not a blank. Long runs of
// spaces are indentation, which follows a line break.
inline size_t SkipBlanksInText(const XmlScanner& scanner, size_t at) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  while (scanner.charClasses[text[at]] & kBlank) {
    if (text[at++] != 0x0A) continue;
    while (at + 8 <= scanner.length) {
      const uint64_t otherThanSpace = WordAt(text + at) ^ (kEveryByte * ' ');
      if (otherThanSpace != 0) {
        at += BytesBeforeMark(otherThanSpace);
        break;
      }
      at += 8;
    }
  }
  return at;
}

// The offset of the first byte from `at` that ends a run of text, may start
// a reference or starts a character of more than one byte.
inline size_t SkipPlainText(const XmlScanner& scanner, size_t at) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  const uint64_t highBits = scanner.hasMultiByteChars ? kHighBits : 0;
  while (at + 8 <= scanner.length) {
    const uint64_t word = WordAt(text + at);
    const uint64_t marks = BytesEqualTo(word, '<') | BytesEqualTo(word, '&') | (word & highBits);
    if (marks != 0) {
      at += BytesBeforeMark(marks);
      break;
    }
    at += 8;
  }
  while ((scanner.charClasses[text[at]] & (kEndsText | kMultiByte | kReferenceOrEnd)) == 0) ++at;
  return at;
}

}  // namespace varnolt::xml
