#include "xml/references.h"

#include <cstring>

#include "xml/ascii_case.h"
#include "xml/errors.h"

namespace {

const XmlEntityRow* findNamedReference(const char* at, size_t bytesLeft) {
  for (const XmlEntityRow& row : xmlEntityRows) {
    const auto length = static_cast<size_t>(row.length);
    if (length <= bytesLeft && startsWithIgnoringCase(at, row.reference, length)) return &row;
  }
  return nullptr;
}

bool isNumericReference(const char* at, size_t bytesLeft) { return bytesLeft > 2 && at[1] == '#'; }

// The value of a digit of the base, or -1.
int digitValue(unsigned char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The ";" that ends the numeric reference at `at`, or nullptr when it is
// missing from the span or something other than a digit of the base comes
// before it.
const char* numericReferenceEnd(const char* at, const char* end) {
  const char* digit = at + 2;
  const bool hexadecimal = *digit == 'x' || *digit == 'X';
  if (hexadecimal) ++digit;
  for (; digit < end; ++digit) {
    if (*digit == ';') return digit;
    if (digitValue(static_cast<unsigned char>(*digit), hexadecimal) < 0) return nullptr;
  }
  return nullptr;
}

// What the checking pass learns of a span: the bytes that its decoding
// takes, and how the walk of locateError counts it.
struct SpanMeasure {
  size_t decodedLength = 0;
  int32_t lines = 0;
  int32_t columns = 0;  // after the last line break
  const char* resume = nullptr;  // where that walk goes on after the span
};

// The plain characters from `at`: every one but a line break is a column.
// Stops at the end of the span, at a "&" or at a zero byte.
const char* measurePlainCharacters(const char* at, const char* end, const XmlScanner& scanner, SpanMeasure& measure) {
  const uint8_t* classes = scanner.charClasses;
  while (at < end) {
    const auto c = static_cast<unsigned char>(*at);
    const uint8_t charClass = classes[c];
    if ((charClass & (kMultiByte | kReferenceOrEnd | kLineFeed)) == 0) {
      ++at;
      ++measure.columns;
      continue;
    }
    if (charClass & kReferenceOrEnd) break;
    if (charClass & kLineFeed) {
      ++at;
      ++measure.lines;
      measure.columns = 0;
      continue;
    }
    // A character cut by the end of the span still takes its bytes beyond
    // it in the walk over the whole text.
    const auto length = static_cast<size_t>(scanner.charLengths[c]);
    const auto left = static_cast<size_t>(end - at);
    measure.resume = at + length;
    at += length < left ? length : left;
    ++measure.columns;
  }
  return at;
}

// Checks every reference of the span; false for a bad one.
bool measureSpan(const char* start, const char* end, const XmlScanner& scanner, SpanMeasure& measure) {
  const char* at = start;
  measure.resume = start;
  for (;;) {
    const char* plainEnd = measurePlainCharacters(at, end, scanner, measure);
    measure.decodedLength += static_cast<size_t>(plainEnd - at);
    at = plainEnd;
    if (at == end || *at == 0) break;
    const auto bytesLeft = static_cast<size_t>(end - at);
    const char* after = nullptr;
    if (isNumericReference(at, bytesLeft)) {
      const char* semicolon = numericReferenceEnd(at, end);
      if (semicolon == nullptr) return false;
      after = semicolon + 1;
    } else {
      const XmlEntityRow* row = findNamedReference(at, bytesLeft);
      if (row == nullptr) return false;
      after = at + row->length;
    }
    // References are written in characters of one byte.
    measure.columns += static_cast<int32_t>(after - at);
    ++measure.decodedLength;
    at = after;
  }
  if (measure.resume < at) measure.resume = at;
  return true;
}

char decodedNumericReference(const char* at, const char* semicolon) {
  const char* digit = at + 2;
  const bool hexadecimal = *digit == 'x' || *digit == 'X';
  if (hexadecimal) ++digit;
  // Only the low byte is kept, so the value wraps as it is read.
  unsigned value = 0;
  for (; digit < semicolon; ++digit) {
    const auto next = static_cast<unsigned>(digitValue(static_cast<unsigned char>(*digit), hexadecimal));
    value = (value * (hexadecimal ? 16u : 10u) + next) & 0xFFu;
  }
  return static_cast<char>(value);
}

// Moves over whole characters up to the end of the span or to one that
// starts a reference.
const char* skipPlainCharacters(const char* at, const char* end, const XmlScanner& scanner) {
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

// Writes the decoding of a span that measureSpan passed, without a zero
// byte, and gives its end. `out` may be the span's own start: the writing
// never overtakes the reading.
char* writeDecoded(const char* start, const char* end, const XmlScanner& scanner, char* out) {
  const char* at = start;
  for (;;) {
    const char* plainEnd = skipPlainCharacters(at, end, scanner);
    std::memmove(out, at, static_cast<size_t>(plainEnd - at));
    out += plainEnd - at;
    at = plainEnd;
    if (at == end || *at == 0) break;
    const auto bytesLeft = static_cast<size_t>(end - at);
    if (isNumericReference(at, bytesLeft)) {
      const char* semicolon = numericReferenceEnd(at, end);
      *out++ = decodedNumericReference(at, semicolon);
      at = semicolon + 1;
    } else {
      const XmlEntityRow* row = findNamedReference(at, bytesLeft);
      *out++ = row->byte;
      at += row->length;
    }
  }
  return out;
}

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
  SpanMeasure measure;
  if (!measureSpan(start, start + length, scanner, measure)) {
    scanner.error = UnknownCharacterEntity;
    return nullptr;
  }
  char* decoded = arena.allocateText(measure.decodedLength + 1);
  *writeDecoded(start, start + length, scanner, decoded) = 0;
  return decoded;
}

char* decodeReferencesInPlace(char* start, size_t length, XmlScanner& scanner, XmlTextEdit& edit) {
  SpanMeasure measure;
  if (!measureSpan(start, start + length, scanner, measure)) {
    scanner.error = UnknownCharacterEntity;
    return nullptr;
  }
  edit = {static_cast<size_t>(start - scanner.text), static_cast<size_t>(measure.resume - scanner.text), measure.lines,
          measure.columns};
  return writeDecoded(start, start + length, scanner, start);
}
