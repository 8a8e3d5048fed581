#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sse2_blocks.h"

#ifdef VARNOLT_SSE2_BLOCKS
#include <emmintrin.h>
#endif

#include "scanner.h"

namespace varnolt::xml {

// Runs of bytes that the scanning loops step over, taken a block at a time
// where they can be: indentation and text are most of a document. Only whole
// blocks before the scanner's readable end are read, which may lie beyond
// the terminator: a scan stops at any zero byte.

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

// A block is sixteen bytes under SSE2 and a word of eight elsewhere. The
// marks of a block tell which of its bytes a test picked out; only the
// first of them is sure to be exact, which is all a scan needs.
#ifdef VARNOLT_SSE2_BLOCKS
using ByteBlock = __m128i;
using BlockMarks = uint32_t;
inline constexpr size_t kBlockBytes = 16;

inline ByteBlock BlockAt(const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

inline BlockMarks BlockBytesEqualTo(ByteBlock block, unsigned char byte) {
  return static_cast<BlockMarks>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(byte)))));
}

inline BlockMarks BlockBytesOtherThan(ByteBlock block, unsigned char byte) {
  return BlockBytesEqualTo(block, byte) ^ 0xFFFFu;
}

inline BlockMarks BlockHighBytes(ByteBlock block) { return static_cast<BlockMarks>(_mm_movemask_epi8(block)); }

inline BlockMarks BlockLowBytes(ByteBlock block) { return BlockHighBytes(block) ^ 0xFFFFu; }

// The bytes whose `ones` highest bits are all set, for `ones` from 2 to 4:
// those from 0xC0, 0xE0 or 0xF0 up.
inline BlockMarks BlockBytesWithLeadingOnes(ByteBlock block, int ones) {
  const __m128i least = _mm_set1_epi8(static_cast<char>(0xFF << (8 - ones)));
  return static_cast<BlockMarks>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(block, least), block)));
}

// The marks moved `bytes` later in the text; those moved past the block's
// end may stay in the higher bits.
inline BlockMarks MarksLaterBy(BlockMarks marks, size_t bytes) { return marks << bytes; }

inline size_t BytesBeforeBlockMark(BlockMarks marks) { return static_cast<size_t>(__builtin_ctz(marks)); }

// How many bytes of a block stand up to and with the last one marked, which
// is not zero.
inline size_t BytesThroughLastBlockMark(BlockMarks marks) { return 32 - static_cast<size_t>(__builtin_clz(marks)); }

// The marks of the first `count` bytes of a block, up to all of them.
inline BlockMarks MarksOfFirstBytes(size_t count) { return (BlockMarks{1} << count) - 1; }

// The bytes that may end a word or start a character of more than one
// byte: those below "!" (the blanks and the terminator among them), "<",
// "=", ">", "/" and those with the high bit set. "<" and "=" differ in the
// lowest bit only.
inline BlockMarks WordEndMarks(ByteBlock block) {
  const __m128i belowOrHigh = _mm_cmpgt_epi8(_mm_set1_epi8('!'), block);
  const __m128i lessOrEqual = _mm_cmpeq_epi8(_mm_or_si128(block, _mm_set1_epi8(1)), _mm_set1_epi8('='));
  const __m128i greaterOrSlash =
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('>')), _mm_cmpeq_epi8(block, _mm_set1_epi8('/')));
  return static_cast<BlockMarks>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(belowOrHigh, lessOrEqual), greaterOrSlash)));
}
#else
using ByteBlock = uint64_t;
using BlockMarks = uint64_t;
inline constexpr size_t kBlockBytes = 8;

inline ByteBlock BlockAt(const unsigned char* at) { return WordAt(at); }

inline BlockMarks BlockBytesEqualTo(ByteBlock block, unsigned char byte) { return BytesEqualTo(block, byte); }

inline BlockMarks BlockBytesOtherThan(ByteBlock block, unsigned char byte) { return block ^ (kEveryByte * byte); }

inline BlockMarks BlockHighBytes(ByteBlock block) { return block & kHighBits; }

inline BlockMarks BlockLowBytes(ByteBlock block) { return ~block & kHighBits; }

// Each shift brings a lower bit of a byte under its high bit; what it brings
// in from the byte before stays below.
inline BlockMarks BlockBytesWithLeadingOnes(ByteBlock block, int ones) {
  uint64_t marks = block;
  for (int shift = 1; shift < ones; ++shift) marks &= block << shift;
  return marks & kHighBits;
}

// The marks moved `bytes` later in the text; those moved past the block's
// end are lost.
inline BlockMarks MarksLaterBy(BlockMarks marks, size_t bytes) { return marks << (8 * bytes); }

inline size_t BytesBeforeBlockMark(BlockMarks marks) { return BytesBeforeMark(marks); }

inline size_t BytesThroughLastBlockMark(BlockMarks marks) {
  return (64 - static_cast<size_t>(__builtin_clzll(marks))) / 8;
}

// A shift by the whole width of the word would be undefined.
inline BlockMarks MarksOfFirstBytes(size_t count) {
  return count == 0 ? 0 : ~BlockMarks{0} >> (8 * (kBlockBytes - count));
}

// As in BytesEqualTo, a borrow marks bytes only above one below "!".
inline BlockMarks WordEndMarks(ByteBlock block) {
  const uint64_t belowOrHigh = ((block - kEveryByte * '!') | block) & kHighBits;
  return belowOrHigh | BlockBytesEqualTo(block, '<') | BlockBytesEqualTo(block, '=') |
         BlockBytesEqualTo(block, '>') | BlockBytesEqualTo(block, '/');
}
#endif

// The marks of the bytes that may start a character of more than one byte
// under the scanner's table: none when it has no such characters.
inline BlockMarks MultiByteMarks(const XmlScanner& scanner, ByteBlock block) {
  return scanner.hasMultiByteChars ? BlockHighBytes(block) : 0;
}

// Whether the `length` bytes at `start` hold `byte`. A false mark stands
// only above a true one, so the marks of the bytes before the end tell.
inline bool SpanHoldsByte(const XmlScanner& scanner, size_t start, size_t length, unsigned char byte) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  const size_t end = start + length;
  size_t at = start;
  // The last block, which most spans are, is taken below with the marks of
  // as many bytes as are left, none for an empty span.
  for (; at + kBlockBytes < end; at += kBlockBytes) {
    if (BlockBytesEqualTo(BlockAt(text + at), byte) != 0) return true;
  }
  if (at + kBlockBytes <= scanner.readable) {
    return (BlockBytesEqualTo(BlockAt(text + at), byte) & MarksOfFirstBytes(end - at)) != 0;
  }
  return std::memchr(text + at, byte, end - at) != nullptr;
}

// The offset of the first byte from `at` that is not a blank. Long runs of
// spaces are indentation, which follows a line break.
inline size_t SkipBlanksInText(const XmlScanner& scanner, size_t at) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  while (scanner.charClasses[text[at]] & kBlank) {
    if (text[at++] != 0x0A) continue;
    while (at + kBlockBytes <= scanner.readable) {
      const BlockMarks otherThanSpace = BlockBytesOtherThan(BlockAt(text + at), ' ');
      if (otherThanSpace != 0) {
        at += BytesBeforeBlockMark(otherThanSpace);
        break;
      }
      at += kBlockBytes;
    }
  }
  return at;
}

// The first byte from `at` on, by words of eight bytes, that is a "<", a
// "&", a zero byte or, under a table of multi-byte characters, has the high
// bit set; or the last word's end before the readable end. Out of line: no
// table in use takes it.
[[gnu::noinline]] inline size_t SkipWordsOfPlainText(const XmlScanner& scanner, size_t at) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  const uint64_t highBits = scanner.hasMultiByteChars ? kHighBits : 0;
  while (at + 8 <= scanner.readable) {
    const uint64_t word = WordAt(text + at);
    const uint64_t marks =
        BytesEqualTo(word, '<') | BytesEqualTo(word, '&') | BytesEqualTo(word, 0) | (word & highBits);
    if (marks != 0) return at + BytesBeforeMark(marks);
    at += 8;
  }
  return at;
}

// The bytes of a block that end a run of text or may start a reference:
// "<", "&" and the zero byte.
inline BlockMarks TextStopMarks(ByteBlock block) {
  return BlockBytesEqualTo(block, '<') | BlockBytesEqualTo(block, '&') | BlockBytesEqualTo(block, 0);
}

// The same by blocks, where bytes below 0x80 are characters of their own.
inline size_t SkipBlocksOfPlainText(const XmlScanner& scanner, size_t at) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  while (at + kBlockBytes <= scanner.readable) {
    const ByteBlock block = BlockAt(text + at);
    const BlockMarks marks = TextStopMarks(block) | MultiByteMarks(scanner, block);
    if (marks != 0) return at + BytesBeforeBlockMark(marks);
    at += kBlockBytes;
  }
  return at;
}

// SkipBlocksOfPlainText under a table whose characters of more than one
// byte are no longer than the high bits of their first byte say, as in
// UTF-8: two bytes from 0xC0 up, three from 0xE0, four from 0xF0. Where a
// block's bytes below 0x80 are not among those that such a first byte would
// take, each of them is a character of its own, and so is the first "<" or
// "&"; the characters of more than one byte between them are stepped over
// with the block, up to the end of its last byte below 0x80 where one of
// them goes on past the block. Text mostly holds a multi-byte character
// every few words. The characters stepped over so hold no blank, at which
// the trimming of blanks could stop short of their end.
inline size_t SkipBlocksOfPlainTextByLeads(const XmlScanner& scanner, size_t at) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  while (at + kBlockBytes <= scanner.readable) {
    const ByteBlock block = BlockAt(text + at);
    const BlockMarks ends = TextStopMarks(block);
    const BlockMarks high = BlockHighBytes(block);
    if (high == 0) {
      if (ends != 0) return at + BytesBeforeBlockMark(ends);
      at += kBlockBytes;
      continue;
    }
    const BlockMarks leads2 = BlockBytesWithLeadingOnes(block, 2);
    const BlockMarks leads3 = BlockBytesWithLeadingOnes(block, 3);
    const BlockMarks leads4 = BlockBytesWithLeadingOnes(block, 4);
    const BlockMarks low = BlockLowBytes(block);
    const BlockMarks lowTaken = (MarksLaterBy(leads2, 1) | MarksLaterBy(leads3, 2) | MarksLaterBy(leads4, 3)) & low;
    if (ends != 0) {
      const size_t end = BytesBeforeBlockMark(ends);
      if ((lowTaken & MarksOfFirstBytes(end + 1)) != 0) break;
      return at + end;
    }
    if (lowTaken != 0) break;
    const BlockMarks goOnPast = (leads2 & ~MarksOfFirstBytes(kBlockBytes - 1)) |
                                (leads3 & ~MarksOfFirstBytes(kBlockBytes - 2)) |
                                (leads4 & ~MarksOfFirstBytes(kBlockBytes - 3));
    if (goOnPast == 0) {
      at += kBlockBytes;
      continue;
    }
    if (low == 0) break;
    at += BytesThroughLastBlockMark(low);
  }
  return SkipBlocksOfPlainText(scanner, at);
}

// The offset of the first byte from `at` that ends a run of text or may
// start a reference. A character of more than one byte is stepped over
// whole, whatever its bytes after the first, and `afterMultiByte` becomes
// where the last of them ends. Where bytes below 0x80 may start such a
// character, the scan goes as it always went: by words up to the first
// mark, by bytes up to the next character of more than one byte, and by
// words again after it.
inline size_t SkipPlainText(const XmlScanner& scanner, size_t at, size_t& afterMultiByte) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  for (;;) {
    if (scanner.leadBitsBoundLengths) {
      at = SkipBlocksOfPlainTextByLeads(scanner, at);
    } else {
      at = scanner.asciiIsSingleBytes ? SkipBlocksOfPlainText(scanner, at) : SkipWordsOfPlainText(scanner, at);
    }
    for (;;) {
      const uint8_t charClass = scanner.charClasses[text[at]];
      if (charClass & (kEndsText | kReferenceOrEnd)) return at;
      if (charClass & kMultiByte) {
        at += charLengthAt(text + at, scanner.charLengths);
        afterMultiByte = at;
        break;
      }
      ++at;
      if (scanner.asciiIsSingleBytes) break;
    }
  }
}

}  // namespace varnolt::xml
