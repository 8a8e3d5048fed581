/*
 * Decides from a byte order mark or from the share of zero bytes whether a buffer is little-endian
 * UTF-16, and re-encodes such units as UTF-8. The two entry points share no state, and neither
 * calls the other. The conversion takes the same path with or without an output, so a pass with
 * nullptr gives the exact size that a writing pass fills.
 */
#include "utf16_text.h"

#include <algorithm>
#include <cstdint>

namespace varnolt::xml {

namespace {

// Built from single bytes, so the buffer needs no alignment and the host's byte order does not
// matter: 3D D8 gives 0xD83D.
uint32_t UnitAt(const unsigned char* units, size_t index) {
  return static_cast<uint32_t>(units[2 * index]) | static_cast<uint32_t>(units[2 * index + 1]) << 8;
}

// Counted a block at a time, so that the counting loops stay free of exits
// and the compiler can run them on whole vectors.
constexpr size_t kBlockUnits = 4096;

uint32_t CountHighBytesSet(const unsigned char* units, size_t first, size_t end) {
  uint32_t count = 0;
  // Adds the comparison itself, 0 or 1, instead of branching on it.
  for (size_t i = first; i < end; ++i) count += units[2 * i + 1] != 0;
  return count;
}

uint32_t CountLowBytesZero(const unsigned char* units, size_t first, size_t end) {
  uint32_t count = 0;
  for (size_t i = first; i < end; ++i) count += units[2 * i] == 0;
  return count;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

size_t EncodeUtf8(uint32_t codePoint, char* out) {
  unsigned char bytes[4];
  size_t length;
  if (codePoint < 0x80) {
    bytes[0] = static_cast<unsigned char>(codePoint);
    length = 1;
  } else if (codePoint < 0x800) {
    bytes[0] = static_cast<unsigned char>(0xC0 | codePoint >> 6);
    bytes[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    length = 2;
  } else if (codePoint < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    bytes[0] = static_cast<unsigned char>(0xE0 | codePoint >> 12);
    bytes[1] = static_cast<unsigned char>(0x80 | (codePoint >> 6 & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    length = 3;
  } else {
    bytes[0] = static_cast<unsigned char>(0xF0 | codePoint >> 18);
    bytes[1] = static_cast<unsigned char>(0x80 | (codePoint >> 12 & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (codePoint >> 6 & 0x3F));
    bytes[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    length = 4;
  }
  if (out != nullptr) {
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(bytes[i]);
  }
  return length;
}

}  // namespace

bool LooksLikeUtf16(const char* bytes, size_t count) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  // Keeps the mark checks inside the buffer and `units` above zero.
  if (count < 2) return false;
  if (data[0] == 0xFF && data[1] == 0xFE) return true;
  if (data[0] == 0xFE && data[1] == 0xFF) return false;
  // An odd last byte is left out of the count.
  const size_t units = count / 2;
  // Of 100 units, up to 25 may have a high byte set and up to 10 a zero low byte.
  size_t highSet = 0;
  size_t lowZero = 0;
  for (size_t first = 0; first < units; first += kBlockUnits) {
    const size_t end = std::min(first + kBlockUnits, units);
    highSet += CountHighBytesSet(data, first, end);
    lowZero += CountLowBytesZero(data, first, end);
    // Both counts only grow: once either passes its bound, the rest of the
    // buffer cannot make the answer yes. 8-bit text is told a quarter in.
    if (highSet * 4 > units || lowZero * 10 > units) return false;
  }
  return true;
}

// A leading mark is converted like any unit, to EF BB BF. No terminator is written, and the output
// needs at most three bytes per unit.
size_t EncodeUtf16AsUtf8(const char* units, size_t unitCount, char* out) {
  const auto* data = reinterpret_cast<const unsigned char*>(units);
  size_t length = 0;
  for (size_t i = 0; i < unitCount; ++i) {
    uint32_t codePoint = UnitAt(data, i);
    // The bound is tested before the next unit is read, so a high surrogate at the end counts as
    // unpaired.
    if (IsHighSurrogate(codePoint) && i + 1 < unitCount && IsLowSurrogate(UnitAt(data, i + 1))) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (UnitAt(data, i + 1) - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) {
      // Uses up one unit only, so D800 0041 still yields the letter after the replacement.
      codePoint = 0xFFFD;
    }
    length += EncodeUtf8(codePoint, out == nullptr ? nullptr : out + length);
  }
  return length;
}

}  // namespace varnolt::xml
