#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_runs.h"
#include "scanner.h"

namespace varnolt::xml {

// The word from `start` on, whose first byte or bytes end before `next`.
// In line in the token readers: most names are a few bytes long, and a call
// would cost as much as the scan.
[[gnu::always_inline]] inline XmlTokenRead readWord(XmlScanner& scanner, size_t start, size_t next) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  const uint8_t* classes = scanner.charClasses;
  for (;;) {
    while (scanner.asciiIsSingleBytes && next + kBlockBytes <= scanner.readable) {
      const BlockMarks marks = WordEndMarks(BlockAt(text + next));
      if (marks != 0) {
        next += BytesBeforeBlockMark(marks);
        break;
      }
      next += kBlockBytes;
    }
    const unsigned char c = text[next];
    const uint8_t charClass = classes[c];
    if ((charClass & (kEndsWord | kMultiByte)) == 0) {
      ++next;
      continue;
    }
    if (charClass & kMultiByte) {
      next += charLengthAt(text + next, scanner.charLengths);
      continue;
    }
    if (c == '/' && text[next + 1] != '>') {
      ++next;
      continue;
    }
    // A blank ends the word and goes with it; a delimiter is left for the
    // next token.
    scanner.position = (charClass & kBlank) ? next + 1 : next;
    return {XmlToken::Word, start, next - start, nullptr};
  }
}

// readToken where a name may follow: a letter right where the last token
// ended or after one space, as in most start tags, takes no look for more
// blanks and no choice by the first byte. In line with the word's scan,
// which a call would cost as much as.
[[gnu::always_inline]] inline XmlTokenRead readNameToken(XmlScanner& scanner) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  size_t start = scanner.position;
  if (text[start] == ' ') ++start;
  const unsigned char first = text[start] | 0x20;
  // The first byte is an ASCII letter, a character of one byte where those
  // all are.
  if (first >= 'a' && first <= 'z') {
    const size_t length = scanner.asciiIsSingleBytes ? 1 : charLengthAt(text + start, scanner.charLengths);
    return readWord(scanner, start, start + length);
  }
  return readToken(scanner);
}

}  // namespace varnolt::xml
