#include "references.h"

#include <cstring>

#include "ascii_case.h"
#include "byte_runs.h"
#include "short_bytes.h"
#include "xml/errors.h"

namespace varnolt::xml {

namespace {

const XmlEntityRow* FindNamedReference(const char* at, size_t bytesLeft) {
  for (const XmlEntityRow& row : xmlEntityRows) {
    const auto length = static_cast<size_t>(row.length);
    if (length <= bytesLeft && StartsWithIgnoringCase(at, row.reference, length)) return &row;
  }
  return nullptr;
}

bool IsNumericReference(const char* at, size_t bytesLeft) { return bytesLeft > 2 && at[1] == '#'; }

// The value of a digit of the base, or -1.
int DigitValue(unsigned char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The numeric reference at `at`, in one pass: its end, after the ";", and
// the byte it stands for; nullptr when the ";" is missing from the span or
// something other than a digit of the base comes before it. Only the low
// byte is kept, so the value wraps as it is read.
const char* ReadNumericReference(const char* at, const char* end, char& byte) {
  const char* digit = at + 2;
  const bool hexadecimal = *digit == 'x' || *digit == 'X';
  if (hexadecimal) ++digit;
  unsigned value = 0;
  for (; digit < end; ++digit) {
    if (*digit == ';') {
      byte = static_cast<char>(value);
      return digit + 1;
    }
    const int next = DigitValue(static_cast<unsigned char>(*digit), hexadecimal);
    if (next < 0) return nullptr;
    value = (value * (hexadecimal ? 16u : 10u) + static_cast<unsigned>(next)) & 0xFFu;
  }
  return nullptr;
}

// The reference at `at`, by its end and the byte it stands for; nullptr for
// a bad one.
const char* ReadReference(const char* at, const char* end, char& byte) {
  const auto bytesLeft = static_cast<size_t>(end - at);
  if (IsNumericReference(at, bytesLeft)) return ReadNumericReference(at, end, byte);
  // The first row, as most references are written, is compared whole.
  const XmlEntityRow& first = xmlEntityRows[0];
  const auto firstLength = static_cast<size_t>(first.length);
  if (firstLength <= bytesLeft && std::memcmp(at, first.reference, firstLength) == 0) {
    byte = first.byte;
    return at + firstLength;
  }
  const XmlEntityRow* row = FindNamedReference(at, bytesLeft);
  if (row == nullptr) return nullptr;
  byte = row->byte;
  return at + row->length;
}

// Moves over whole characters up to the end of the span or to one that
// starts a reference.
const char* SkipPlainCharacters(const char* at, const char* end, const XmlScanner& scanner) {
  const uint8_t* classes = scanner.charClasses;
  while (at < end) {
    const auto c = static_cast<unsigned char>(*at);
    const uint8_t charClass = classes[c];
    if ((charClass & (kMultiByte | kReferenceOrEnd)) == 0) {
      ++at;
      continue;
    }
    if (charClass & kReferenceOrEnd) break;
    const auto length = static_cast<size_t>(scanner.charLengths[c]);
    at += length < static_cast<size_t>(end - at) ? length : static_cast<size_t>(end - at);
  }
  return at;
}

// SkipPlainCharacters where bytes below 0x80 are characters of their own:
// blocks without a "&", a zero byte or the first byte of a multi-byte
// character are passed whole, and the walk by characters goes back to
// blocks after each character. The span lies in the scanner's text, so the
// last bytes of a span are taken by a block too, one that reaches past its
// end, where the text goes on for that long.
const char* SkipPlainCharactersByBlocks(const char* at, const char* end, const XmlScanner& scanner) {
  const char* blocksEnd = scanner.text + scanner.readable;
  for (;;) {
    while (at + kBlockBytes <= blocksEnd) {
      const ByteBlock block = BlockAt(reinterpret_cast<const unsigned char*>(at));
      BlockMarks marks = BlockBytesEqualTo(block, '&') | BlockBytesEqualTo(block, 0) | MultiByteMarks(scanner, block);
      const auto left = static_cast<size_t>(end - at);
      if (left < kBlockBytes) marks &= MarksOfFirstBytes(left);
      if (marks != 0) {
        at += BytesBeforeBlockMark(marks);
        break;
      }
      if (left <= kBlockBytes) return end;
      at += kBlockBytes;
    }
    if (at == end) return at;
    const auto c = static_cast<unsigned char>(*at);
    const uint8_t charClass = scanner.charClasses[c];
    if (charClass & kReferenceOrEnd) return at;
    if (charClass & kMultiByte) {
      const auto length = static_cast<size_t>(scanner.charLengths[c]);
      at += length < static_cast<size_t>(end - at) ? length : static_cast<size_t>(end - at);
    } else {
      ++at;
    }
  }
}

// The bytes that the decoded span takes, or -1 for a bad reference.
ptrdiff_t MeasureDecoded(const char* start, const char* end, const XmlScanner& scanner) {
  ptrdiff_t count = 0;
  const char* at = start;
  for (;;) {
    const char* plainEnd = SkipPlainCharacters(at, end, scanner);
    count += plainEnd - at;
    at = plainEnd;
    if (at == end || *at == 0) return count;
    char byte;
    at = ReadReference(at, end, byte);
    if (at == nullptr) return -1;
    ++count;
  }
}

// Writes the decoding of a span that MeasureDecoded passed.
void WriteDecoded(const char* start, const char* end, const XmlScanner& scanner, char* out) {
  const char* at = start;
  for (;;) {
    const char* plainEnd = SkipPlainCharacters(at, end, scanner);
    std::memcpy(out, at, static_cast<size_t>(plainEnd - at));
    out += plainEnd - at;
    at = plainEnd;
    if (at == end || *at == 0) break;
    at = ReadReference(at, end, *out++);
  }
  *out = 0;
}

// Decoding in place, in one pass that writes each character as soon as it
// was read: the writing never overtakes the reading. It also counts the
// span as the walk of locateError does: every character but a line break
// is a column.
class InPlaceDecoding {
 public:
  InPlaceDecoding(char* start, size_t length, size_t plainBytes, const XmlScanner& scanner)
      : scanner_(scanner),
        start_(start),
        plainEnd_(start + plainBytes),
        at_(plainEnd_),
        end_(start + length),
        out_(plainEnd_),
        resume_(start) {}

  // False at a bad reference, with the bytes before it written over.
  bool run() {
    for (;;) {
      copyPlainCharacters();
      if (at_ == end_ || *at_ == 0) break;
      char byte;
      const char* after = ReadReference(at_, end_, byte);
      if (after == nullptr) return false;
      // References are written in characters of one byte.
      columns_ += after - at_;
      at_ = after;
      const auto written = static_cast<unsigned char>(byte);
      if (written == 0x0A || scanner_.charLengths[written] > 1) countsKept_ = false;
      *out_++ = byte;
    }
    if (resume_ > end_) countsKept_ = false;
    return true;
  }

  char* out() const { return out_; }
  // Whether the walk of locateError over the span as it is now counts what
  // it counted before: each reference gave way to one byte that counts as
  // one column and the bytes left over count one column each, so all of it
  // comes out the same as long as no line break stands in the span and no
  // character runs beyond it. Fills the bytes left over, which the zero
  // byte at out() begins, to make it so.
  bool keepCounts() {
    if (!countsKept_ || lines_ != 0) return false;
    if (std::memchr(start_, 0x0A, static_cast<size_t>(plainEnd_ - start_)) != nullptr && countPlainBytes().lines != 0)
      return false;
    if (out_ < end_) std::memset(out_ + 1, ' ', static_cast<size_t>(end_ - out_ - 1));
    return true;
  }
  XmlTextEdit edit() const {
    const char* resume = resume_ > at_ ? resume_ : at_;
    const PlainCount plain = countPlainBytes();
    const int64_t columns = lines_ == 0 ? plain.columns + columns_ : columns_;
    return {static_cast<size_t>(start_ - scanner_.text), static_cast<size_t>(resume - scanner_.text),
            plain.lines + lines_, columns};
  }

 private:
  struct PlainCount {
    int64_t lines;
    int64_t columns;  // after the last line break
  };

  // The count of the plain bytes before the decoding began, as the decoding
  // would have counted them.
  PlainCount countPlainBytes() const {
    PlainCount count{0, 0};
    const auto* at = reinterpret_cast<const unsigned char*>(start_);
    const auto* end = reinterpret_cast<const unsigned char*>(plainEnd_);
    while (at < end) {
      const uint8_t charClass = scanner_.charClasses[*at];
      if (charClass & kLineFeed) {
        ++count.lines;
        count.columns = 0;
      } else {
        ++count.columns;
      }
      at += (charClass & kMultiByte) ? static_cast<size_t>(scanner_.charLengths[*at]) : 1;
    }
    return count;
  }

  void copyPlainCharacters() {
    const uint8_t* classes = scanner_.charClasses;
    const uint64_t highBits = scanner_.hasMultiByteChars ? kHighBits : 0;
    while (at_ < end_) {
      if (end_ - at_ >= 8) {
        const uint64_t word = WordAt(reinterpret_cast<const unsigned char*>(at_));
        const uint64_t marks =
            BytesEqualTo(word, '&') | BytesEqualTo(word, 0x0A) | BytesEqualTo(word, 0) | (word & highBits);
        if (marks == 0) {
          std::memcpy(out_, &word, sizeof word);
          at_ += 8;
          out_ += 8;
          columns_ += 8;
          continue;
        }
        copyPlainBytes(BytesBeforeMark(marks));
      }
      const auto c = static_cast<unsigned char>(*at_);
      const uint8_t charClass = classes[c];
      if (charClass & kReferenceOrEnd) return;
      if (charClass & kMultiByte) {
        copyMultiByteCharacter(c);
        continue;
      }
      *out_++ = *at_++;
      if (charClass & kLineFeed) {
        ++lines_;
        columns_ = 0;
      } else {
        ++columns_;
      }
    }
  }

  // Bytes that are characters of their own, neither line breaks nor the
  // start of a reference. The writing lags behind the reading only once a
  // reference was decoded, so a copy of a word past the bytes could write
  // over some still to be read.
  void copyPlainBytes(size_t count) {
    if (out_ != at_) std::memmove(out_, at_, count);
    at_ += count;
    out_ += count;
    columns_ += static_cast<int64_t>(count);
  }

  // A character cut by the end of the span still takes its bytes beyond it
  // in the walk over the whole text.
  void copyMultiByteCharacter(unsigned char lead) {
    const auto length = static_cast<size_t>(scanner_.charLengths[lead]);
    const auto left = static_cast<size_t>(end_ - at_);
    resume_ = at_ + length;
    for (size_t i = length < left ? length : left; i > 0; --i) *out_++ = *at_++;
    ++columns_;
  }

  const XmlScanner& scanner_;
  char* const start_;
  char* const plainEnd_;
  const char* at_;
  const char* end_;
  char* out_;
  const char* resume_;
  // In 64 bits, as the positions: a span may be longer than 2 GiB.
  int64_t lines_ = 0;
  int64_t columns_ = 0;  // after the last line break
  bool countsKept_ = true;
};

}  // namespace

char* copyText(const char* start, size_t length, XmlArena& arena) {
  char* copy = arena.allocateText(length + 1);
  std::memcpy(copy, start, length);
  copy[length] = 0;
  return copy;
}

char* decodeReferences(const char* start, size_t length, XmlScanner& scanner, XmlArena& arena) {
  // Most spans hold no reference at all. A "&" inside a multi-byte character
  // starts none either, but then the walk below is needed to tell.
  if (std::memchr(start, '&', length) == nullptr) return copyText(start, length, arena);
  const ptrdiff_t count = MeasureDecoded(start, start + length, scanner);
  if (count < 0) {
    scanner.error = XmlError::UnknownCharacterEntity;
    return nullptr;
  }
  char* decoded = arena.allocateText(static_cast<size_t>(count) + 1);
  WriteDecoded(start, start + length, scanner, decoded);
  return decoded;
}

char* decodeReferencesTo(const char* start, size_t length, size_t plainBytes, XmlScanner& scanner, char* out) {
  const char* at = start;
  const char* end = start + length;
  const uint64_t highBits = scanner.hasMultiByteChars ? kHighBits : 0;
  for (const char* plainEnd = start + plainBytes;;) {
    if (scanner.asciiIsSingleBytes) {
      plainEnd = SkipPlainCharactersByBlocks(plainEnd, end, scanner);
    } else {
      // Runs without a reference, a zero byte or a multi-byte character, a
      // word at a time, before the walk by characters.
      while (end - plainEnd >= 8) {
        const uint64_t word = WordAt(reinterpret_cast<const unsigned char*>(plainEnd));
        const uint64_t marks = BytesEqualTo(word, '&') | BytesEqualTo(word, 0) | (word & highBits);
        if (marks != 0) {
          plainEnd += BytesBeforeMark(marks);
          break;
        }
        plainEnd += 8;
      }
      plainEnd = SkipPlainCharacters(plainEnd, end, scanner);
    }
    MoveBytesForward(out, at, static_cast<size_t>(plainEnd - at));
    out += plainEnd - at;
    at = plainEnd;
    if (at == end || *at == 0) return out;
    char byte;
    at = ReadReference(at, end, byte);
    if (at == nullptr) {
      scanner.error = XmlError::UnknownCharacterEntity;
      return nullptr;
    }
    *out++ = byte;
    plainEnd = at;
  }
}

XmlInPlaceDecoding decodeReferencesInPlace(char* start, size_t length, size_t plainBytes, XmlScanner& scanner) {
  InPlaceDecoding decoding(start, length, plainBytes, scanner);
  if (!decoding.run()) {
    scanner.error = XmlError::UnknownCharacterEntity;
    return {nullptr, true, decoding.edit()};
  }
  if (decoding.keepCounts()) return {decoding.out(), false, {}};
  return {decoding.out(), true, decoding.edit()};
}

}  // namespace varnolt::xml
