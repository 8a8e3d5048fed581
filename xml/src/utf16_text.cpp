#include "utf16_text.h"

#include <algorithm>
#include <cstdint>

#include "sse2_blocks.h"

#ifdef VARNOLT_SSE2_BLOCKS
#include <emmintrin.h>
#endif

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

// Of the units from `first` to `end`, how many have their high byte set and
// how many their low byte zero.
struct UnitCounts {
  size_t highSet = 0;
  size_t lowZero = 0;
};

UnitCounts CountUnitsByBytes(const unsigned char* units, size_t first, size_t end) {
  UnitCounts counts;
#ifdef VARNOLT_SSE2_BLOCKS
  // Eight units a vector: each lane counts its zero bytes down from zero,
  // for up to 255 vectors, and the even and the odd lanes are summed apart.
  constexpr size_t kUnitsPerVector = 8;
  constexpr size_t kVectorsPerSum = 255;
  const __m128i zero = _mm_setzero_si128();
  const __m128i lowLanes = _mm_set1_epi16(0x00FF);
  while (end - first >= kUnitsPerVector) {
    const size_t vectors = std::min((end - first) / kUnitsPerVector, kVectorsPerSum);
    __m128i zeroBytes = zero;
    for (size_t i = 0; i < vectors; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 2 * (first + i * kUnitsPerVector)));
      zeroBytes = _mm_sub_epi8(zeroBytes, _mm_cmpeq_epi8(bytes, zero));
    }
    const __m128i lowSums = _mm_sad_epu8(_mm_and_si128(zeroBytes, lowLanes), zero);
    const __m128i highSums = _mm_sad_epu8(_mm_srli_epi16(zeroBytes, 8), zero);
    const auto lowZero = static_cast<size_t>(_mm_cvtsi128_si32(lowSums) + _mm_extract_epi16(lowSums, 4));
    const auto highZero = static_cast<size_t>(_mm_cvtsi128_si32(highSums) + _mm_extract_epi16(highSums, 4));
    counts.lowZero += lowZero;
    counts.highSet += vectors * kUnitsPerVector - highZero;
    first += vectors * kUnitsPerVector;
  }
#endif
  for (size_t i = first; i < end; ++i) {
    counts.highSet += units[2 * i + 1] != 0;
    counts.lowZero += units[2 * i] == 0;
  }
  return counts;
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

bool looksLikeUtf16(const char* bytes, size_t count) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  if (count < 2) return false;
  if (data[0] == 0xFF && data[1] == 0xFE) return true;
  if (data[0] == 0xFE && data[1] == 0xFF) return false;
  const size_t units = count / 2;
  size_t highSet = 0;
  size_t lowZero = 0;
  for (size_t first = 0; first < units; first += kBlockUnits) {
    const size_t end = std::min(first + kBlockUnits, units);
    const UnitCounts counts = CountUnitsByBytes(data, first, end);
    highSet += counts.highSet;
    lowZero += counts.lowZero;
    // Both counts only grow: once either passes its bound, the rest of the
    // buffer cannot make the answer yes. 8-bit text is told a quarter in.
    if (highSet * 4 > units || lowZero * 10 > units) return false;
  }
  return true;
}

size_t encodeUtf16AsUtf8(const char* units, size_t unitCount, char* out) {
  const auto* data = reinterpret_cast<const unsigned char*>(units);
  size_t length = 0;
  for (size_t i = 0; i < unitCount; ++i) {
    uint32_t codePoint = UnitAt(data, i);
    if (IsHighSurrogate(codePoint) && i + 1 < unitCount && IsLowSurrogate(UnitAt(data, i + 1))) {
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (UnitAt(data, i + 1) - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) {
      codePoint = 0xFFFD;
    }
    length += EncodeUtf8(codePoint, out == nullptr ? nullptr : out + length);
  }
  return length;
}

}  // namespace varnolt::xml
