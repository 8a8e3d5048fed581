#pragma once

#include <cstddef>

namespace varnolt::xml {

// Whether a buffer holds UTF-16 text. The mark FF FE says so; FE FF is not
// recognised. Without a mark the bytes must say so clearly: most units with
// a zero high byte and few with a zero low byte. Text in an 8-bit code page
// or in UTF-8 holds no zero byte and so is never taken for UTF-16.
bool looksLikeUtf16(const char* bytes, size_t count);

// Converts little-endian UTF-16 units to the system's 8-bit code page, which
// is UTF-8: surrogate pairs are joined, and a surrogate without its partner
// becomes U+FFFD. Writes to `out` unless it is nullptr; returns the byte
// count either way.
size_t encodeUtf16AsUtf8(const char* units, size_t unitCount, char* out);

}  // namespace varnolt::xml
