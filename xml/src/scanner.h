#pragma once

#include <cstddef>
#include <cstdint>

#include "clear_tags.h"
#include "xml/char_lengths.h"
#include "xml/errors.h"

namespace varnolt::xml {

enum class XmlToken : int32_t {
  Word = 0,              // a run of characters up to a blank or a delimiter
  Quoted = 1,            // a quote, the characters after it and the same quote again
  LessThan = 2,          // "<" not followed by "/" or "?"
  LessThanSlash = 3,     // "</"
  GreaterThan = 4,       // ">"
  EqualSign = 5,         // "="
  LessThanQuestion = 6,  // "<?"
  SlashGreaterThan = 7,  // "/>"
  ClearOpening = 8,      // the opening text of a clear-tag kind
  EndOfInput = 9,        // the terminating zero byte
};

// The four bytes that count as white space, here and wherever the reader
// skips blanks; no other byte does.
inline bool isBlankByte(unsigned char c) { return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20; }

// What the byte at the start of a character says about it, for the scanning
// loops; derived from the character-length table of the parse.
enum XmlCharClass : uint8_t {
  kBlank = 1,      // 0x09, 0x0A, 0x0D and 0x20, and nothing else
  kEndsWord = 2,   // a blank, "<", ">", "=", "/" (when ">" follows) or the terminator
  kEndsText = 4,   // "<" or the terminator
  kMultiByte = 8,  // the first byte of a character of more than one byte
  kDoubleQuote = 16,
  kSingleQuote = 32,
  kReferenceOrEnd = 64,  // "&" or the terminator
  kLineFeed = 128,
};

// The state of one parse over one zero-terminated text.
struct XmlScanner {
  // Steps through the characters of `text` with `charLengths`, which must
  // outlive the scanner.
  XmlScanner(const char* text, const CharLengthTable& charLengths);
  // The same for a text whose bytes may be read up to a zero byte at
  // `readable`, which no zero byte before it need be: a buffer of known size
  // is not searched for its end before the parse.
  XmlScanner(const char* text, size_t readable, const CharLengthTable& charLengths);

  const char* text;
  // The offset of a zero byte, the first or one after it, up to which the
  // scans may read blocks of the text; each block scan stops at a zero byte,
  // the terminator of the text.
  size_t readable;
  size_t position = 0;  // next unread byte; never beyond the terminator
  size_t mark = 0;      // where the warning of an unmatched end tag arose
  XmlError error = XmlError::NoError;
  size_t pendingEndTag = 0;  // offset of the name of an end tag that closed an element it did not match
  size_t pendingEndTagLength = 0;  // nonzero exactly while that end tag is pending
  bool startsInContent = true;
  // For a part of a text parsed in parts: its terminator stands where the
  // next part begins, and reaching it in content, as the parse of the
  // whole would reach that "<", is the part's success.
  bool endsAtSplit = false;
  bool reachedSplit = false;
  const int8_t* charLengths;
  bool hasMultiByteChars;  // whether the table has characters of more than one byte
  // Whether every byte below 0x80 is a character of its own, so that the
  // scans may step over such bytes a block at a time without the table.
  bool asciiIsSingleBytes;
  // Whether, beyond that, the table has characters of more than one byte
  // and none longer than the high bits of its first byte say: one more
  // byte from 0xC0 up, two from 0xE0 and three from 0xF0, as in UTF-8.
  bool leadBitsBoundLengths;
  uint8_t charClasses[256];
};

struct XmlTokenRead {
  XmlToken kind;
  size_t start;   // offset in the text
  size_t length;  // in bytes
  const XmlClearTagKind* clearKind;  // for ClearOpening only
};

// Byte count of the character at `at`, cut short where it would take in the
// terminator; 0 at the terminator.
inline size_t charLengthAt(const unsigned char* at, const int8_t* charLengths) {
  const size_t length = static_cast<size_t>(charLengths[*at]);
  for (size_t i = 1; i < length; ++i) {
    if (at[i] == 0) return i;
  }
  return length;
}

// readToken for every kind of token, taken out of line.
XmlTokenRead readTokenInFull(XmlScanner& scanner);

// The next token; at the end of the text, EndOfInput again and again. A ">"
// or "=" right where the last token ended, as after most names and values
// of a start tag, takes no call.
inline XmlTokenRead readToken(XmlScanner& scanner) {
  const size_t at = scanner.position;
  const char next = scanner.text[at];
  if (next == '>' || next == '=') {
    scanner.position = at + 1;
    return {next == '>' ? XmlToken::GreaterThan : XmlToken::EqualSign, at, 1, nullptr};
  }
  return readTokenInFull(scanner);
}

// The quoted token that begins at the scanner's position, at a quote.
XmlTokenRead readQuotedToken(XmlScanner& scanner);

// readToken where an attribute's value may follow: a quote right where the
// last token ended, as after most "=", takes no look for blanks and no
// choice by the first byte.
inline XmlTokenRead readValueToken(XmlScanner& scanner) {
  const char next = scanner.text[scanner.position];
  if (next == '"' || next == '\'') return readQuotedToken(scanner);
  return readToken(scanner);
}

// readToken where a run of content text ended, at a "<" or the terminator:
// the same token without the look for blanks and the choice by the first
// byte.
XmlTokenRead readTokenAfterText(XmlScanner& scanner);

// Whether the end tag whose name starts at `place` closes the element of
// that name: letter case aside, the name must be followed by a delimiter.
bool endTagMatches(const char* name, const char* place);

}  // namespace varnolt::xml
