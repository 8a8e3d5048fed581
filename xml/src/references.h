#pragma once

#include <cstddef>
#include <cstdint>

#include "arena.h"
#include "scanner.h"
#include "text_edits.h"

namespace varnolt::xml {

// A named character reference and the byte it stands for.
struct XmlEntityRow {
  const char* reference;  // recognised in any letter case
  int32_t length;
  char byte;
};

// Searched in this order.
inline constexpr XmlEntityRow xmlEntityRows[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

// A zero-terminated copy of the span in the arena with its character
// references replaced by the bytes they stand for; nullptr, with the
// scanner's error set to 14, when a reference is unknown or malformed.
char* decodeReferences(const char* start, size_t length, XmlScanner& scanner, XmlArena& arena);

// The outcome of decoding a span in place.
struct XmlInPlaceDecoding {
  char* end;    // where the decoded bytes end; nullptr for a bad reference
  bool edited;  // whether locating an error needs `edit`
  XmlTextEdit edit;
};

// The same decoding written over the span itself, which it never makes
// longer. The caller writes the zero byte at the end once it may. `edit`
// tells how locateError counted the bytes written over (the span must begin
// at a character of that walk), unless the bytes as written count the same.
// A bad reference gives code 14 in the scanner, with the bytes before it
// written over. The first `plainBytes` bytes are known to be whole
// characters without a reference: they stay as they are, unread unless the
// edit needs their count.
XmlInPlaceDecoding decodeReferencesInPlace(char* start, size_t length, size_t plainBytes, XmlScanner& scanner);

// The same decoding written at `out`, which stands no later than the span and
// may overlap it: the writing never overtakes the reading. Gives the end of
// the decoded bytes, which the caller ends with the zero byte; nullptr, with
// code 14 in the scanner, for a bad reference. Nothing is counted for
// locateError: the text written over is not located in. The first
// `plainBytes` bytes are known to be whole characters without a reference.
char* decodeReferencesTo(const char* start, size_t length, size_t plainBytes, XmlScanner& scanner, char* out);

// A zero-terminated copy of the span in the arena, unchanged.
char* copyText(const char* start, size_t length, XmlArena& arena);

}  // namespace varnolt::xml
