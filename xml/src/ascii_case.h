#pragma once

#include <cstddef>

namespace varnolt::xml {

// Letter case is folded for A to Z only: names and keywords of the input are
// compared byte by byte, whatever the encoding of the other bytes.
constexpr unsigned char FoldAsciiCase(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// True when the two zero-terminated texts are equal ignoring the case of A to Z.
inline bool EqualsIgnoringCase(const char* left, const char* right) {
  for (;; ++left, ++right) {
    const unsigned char l = FoldAsciiCase(static_cast<unsigned char>(*left));
    if (l != FoldAsciiCase(static_cast<unsigned char>(*right))) return false;
    if (l == 0) return true;
  }
}

// True when the text begins with the first `length` bytes of `prefix`, ignoring
// the case of A to Z. A zero byte in the text ends it, so the text is never
// read beyond its terminator.
inline bool StartsWithIgnoringCase(const char* text, const char* prefix, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (FoldAsciiCase(static_cast<unsigned char>(text[i])) != FoldAsciiCase(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

}  // namespace varnolt::xml
