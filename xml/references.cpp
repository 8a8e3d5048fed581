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

// The bytes that the decoded span takes, or -1 for a bad reference. Digits
// are not looked at yet: writing checks them.
ptrdiff_t measureDecoded(const char* start, const char* end, const XmlScanner& scanner) {
  ptrdiff_t count = 0;
  const char* at = start;
  for (;;) {
    const char* plainEnd = skipPlainCharacters(at, end, scanner);
    count += plainEnd - at;
    at = plainEnd;
    if (at == end || *at == 0) return count;
    const auto bytesLeft = static_cast<size_t>(end - at);
    if (isNumericReference(at, bytesLeft)) {
      const char* digits = at + 2;
      if (*digits == 'x' || *digits == 'X') ++digits;
      const void* semicolon = std::memchr(digits, ';', static_cast<size_t>(end - digits));
      if (semicolon == nullptr) return -1;
      at = static_cast<const char*>(semicolon) + 1;
    } else {
      const XmlEntityRow* row = findNamedReference(at, bytesLeft);
      if (row == nullptr) return -1;
      at += row->length;
    }
    ++count;
  }
}

// Writes the decoded span; false when a numeric reference holds a character
// that is no digit of its base.
bool writeDecoded(const char* start, const char* end, const XmlScanner& scanner, char* out) {
  const char* at = start;
  for (;;) {
    const char* plainEnd = skipPlainCharacters(at, end, scanner);
    std::memcpy(out, at, static_cast<size_t>(plainEnd - at));
    out += plainEnd - at;
    at = plainEnd;
    if (at == end || *at == 0) break;
    const auto bytesLeft = static_cast<size_t>(end - at);
    if (isNumericReference(at, bytesLeft)) {
      const char* digit = at + 2;
      const bool hexadecimal = *digit == 'x' || *digit == 'X';
      if (hexadecimal) ++digit;
      // Only the low byte is kept, so the value wraps as it is read.
      unsigned value = 0;
      for (; *digit != ';'; ++digit) {
        const int next = digitValue(static_cast<unsigned char>(*digit), hexadecimal);
        if (next < 0) return false;
        value = (value * (hexadecimal ? 16u : 10u) + static_cast<unsigned>(next)) & 0xFFu;
      }
      *out++ = static_cast<char>(value);
      at = digit + 1;
    } else {
      const XmlEntityRow* row = findNamedReference(at, bytesLeft);
      *out++ = row->byte;
      at += row->length;
    }
  }
  *out = 0;
  return true;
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
  const char* end = start + length;
  const ptrdiff_t count = measureDecoded(start, end, scanner);
  if (count >= 0) {
    char* decoded = arena.allocateText(static_cast<size_t>(count) + 1);
    if (writeDecoded(start, end, scanner, decoded)) return decoded;
  }
  scanner.error = UnknownCharacterEntity;
  return nullptr;
}
