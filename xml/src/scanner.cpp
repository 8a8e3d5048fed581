#include "scanner.h"

#include <cstring>

#include "ascii_case.h"
#include "byte_runs.h"
#include "word_token.h"

namespace varnolt::xml {

namespace {

// Inline in the token reader that most values take, which would otherwise
// cost a second call.
[[gnu::always_inline]] inline XmlTokenRead ReadQuoted(XmlScanner& scanner, size_t start) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  const uint8_t* classes = scanner.charClasses;
  const unsigned char quoteByte = text[start];
  const uint8_t quote = quoteByte == '"' ? kDoubleQuote : kSingleQuote;
  size_t next = start + 1;
  for (;;) {
    while (scanner.asciiIsSingleBytes && next + kBlockBytes <= scanner.readable) {
      const ByteBlock block = BlockAt(text + next);
      const BlockMarks marks = BlockBytesEqualTo(block, quoteByte) | BlockBytesEqualTo(block, '<') |
                               BlockBytesEqualTo(block, 0) | MultiByteMarks(scanner, block);
      if (marks != 0) {
        next += BytesBeforeBlockMark(marks);
        break;
      }
      next += kBlockBytes;
    }
    const uint8_t charClass = classes[text[next]];
    if ((charClass & (quote | kEndsText | kMultiByte)) == 0) {
      ++next;
      continue;
    }
    if (charClass & quote) {
      scanner.position = next + 1;
      return {XmlToken::Quoted, start, next + 1 - start, nullptr};
    }
    // Without its closing quote before a "<" or the end, the quote starts a word.
    if (charClass & kEndsText) return readWord(scanner, start, start + 1);
    next += charLengthAt(text + next, scanner.charLengths);
  }
}

// Whether a clear-tag opening has the byte, in either case, after its "<":
// tags that cannot open a clear section skip the comparisons.
struct ClearOpeningSeconds {
  bool bytes[256];
};

constexpr ClearOpeningSeconds FindClearOpeningSeconds() {
  ClearOpeningSeconds seconds{};
  for (const XmlClearTagKind& kind : xmlClearTagKinds) {
    const auto second = static_cast<unsigned char>(kind.opening[1]);
    seconds.bytes[second] = true;
    seconds.bytes[FoldAsciiCase(second)] = true;
    if (second >= 'a' && second <= 'z') seconds.bytes[second - ('a' - 'A')] = true;
  }
  return seconds;
}

constexpr ClearOpeningSeconds kClearOpeningSeconds = FindClearOpeningSeconds();

// The clear-tag kind whose opening stands at `at`, or nullptr. Out of line:
// few tags get this far, and the comparisons would cost every token the
// registers they take.
[[gnu::noinline]] const XmlClearTagKind* FindClearOpening(const char* at) {
  for (const XmlClearTagKind& kind : xmlClearTagKinds) {
    if (StartsWithIgnoringCase(at, kind.opening, static_cast<size_t>(kind.openingLength))) return &kind;
  }
  return nullptr;
}

XmlTokenRead ReadAfterLessThan(XmlScanner& scanner, size_t start) {
  const char* at = scanner.text + start;
  if (kClearOpeningSeconds.bytes[static_cast<unsigned char>(at[1])]) {
    if (const XmlClearTagKind* kind = FindClearOpening(at)) {
      scanner.position = start + static_cast<size_t>(kind->openingLength);
      return {XmlToken::ClearOpening, start, static_cast<size_t>(kind->openingLength), kind};
    }
  }
  if (at[1] == '/' || at[1] == '?') {
    scanner.position = start + 2;
    return {at[1] == '/' ? XmlToken::LessThanSlash : XmlToken::LessThanQuestion, start, 2, nullptr};
  }
  scanner.position = start + 1;
  return {XmlToken::LessThan, start, 1, nullptr};
}

}  // namespace

XmlScanner::XmlScanner(const char* text, const CharLengthTable& table) : XmlScanner(text, std::strlen(text), table) {}

XmlScanner::XmlScanner(const char* text, size_t readable, const CharLengthTable& table)
    : text(text),
      readable(readable),
      charLengths(table.lengths),
      hasMultiByteChars(false),
      asciiIsSingleBytes(true),
      leadBitsBoundLengths(true) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto c = static_cast<unsigned char>(byte);
    uint8_t charClass = 0;
    if (isBlankByte(c)) charClass |= kBlank | kEndsWord;
    if (c == '<' || c == '>' || c == '=' || c == '/' || c == 0) charClass |= kEndsWord;
    if (c == '<' || c == 0) charClass |= kEndsText;
    if (charLengths[byte] > 1) {
      charClass |= kMultiByte;
      hasMultiByteChars = true;
      if (byte < 0x80) asciiIsSingleBytes = false;
    }
    if (c == '"') charClass |= kDoubleQuote;
    if (c == '\'') charClass |= kSingleQuote;
    if (c == '&' || c == 0) charClass |= kReferenceOrEnd;
    if (c == 0x0A) charClass |= kLineFeed;
    charClasses[byte] = charClass;
    const int leadBitsBound = 1 + (byte >= 0xC0) + (byte >= 0xE0) + (byte >= 0xF0);
    if (byte >= 0x80 && charLengths[byte] > leadBitsBound) leadBitsBoundLengths = false;
  }
  leadBitsBoundLengths = leadBitsBoundLengths && asciiIsSingleBytes && hasMultiByteChars;
}

XmlTokenRead readTokenInFull(XmlScanner& scanner) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  // Blanks take one byte under every table.
  const size_t start = SkipBlanksInText(scanner, scanner.position);
  switch (text[start]) {
    case 0:
      scanner.position = start;
      return {XmlToken::EndOfInput, start, 0, nullptr};
    case '<':
      return ReadAfterLessThan(scanner, start);
    case '"':
    case '\'':
      return ReadQuoted(scanner, start);
    case '>':
      scanner.position = start + 1;
      return {XmlToken::GreaterThan, start, 1, nullptr};
    case '=':
      scanner.position = start + 1;
      return {XmlToken::EqualSign, start, 1, nullptr};
    case '/':
      if (text[start + 1] == '>') {
        scanner.position = start + 2;
        return {XmlToken::SlashGreaterThan, start, 2, nullptr};
      }
      break;
    default:
      break;
  }
  // The first character of a word is taken whatever it is.
  return readWord(scanner, start, start + charLengthAt(text + start, scanner.charLengths));
}

XmlTokenRead readQuotedToken(XmlScanner& scanner) { return ReadQuoted(scanner, scanner.position); }

XmlTokenRead readTokenAfterText(XmlScanner& scanner) {
  const size_t start = scanner.position;
  if (scanner.text[start] == 0) return {XmlToken::EndOfInput, start, 0, nullptr};
  return ReadAfterLessThan(scanner, start);
}

bool endTagMatches(const char* name, const char* place) {
  if (name == nullptr) return false;
  // One pass: the place's terminator differs from every byte of a name, so
  // the place is never read beyond it.
  size_t i = 0;
  for (; name[i] != 0; ++i) {
    if (name[i] != place[i] &&
        FoldAsciiCase(static_cast<unsigned char>(name[i])) != FoldAsciiCase(static_cast<unsigned char>(place[i])))
      return false;
  }
  const unsigned char after = static_cast<unsigned char>(place[i]);
  return isBlankByte(after) || after == '/' || after == '<' || after == '>' || after == '=';
}

}  // namespace varnolt::xml
