#pragma once

#include <cstddef>
#include <vector>

#include "xml/char_lengths.h"
#include "xml/element.h"
#include "xml/input_buffer.h"

namespace varnolt::xml {

// Whether a text may be split for a parse in parts at the byte offset `at`:
// a "<" after the first byte that opens a start tag with a letter and no
// clear section, and that no character of several bytes before it can take
// in. Whatever the "<" stands in, the part before it must show that it is
// in content there.
bool isSplitCandidate(const char* text, size_t size, size_t at, const CharLengthTable& charLengths);

// Up to `parts` - 1 split points in increasing order, each the first
// candidate from an equal share of the text on: fewer where the text has
// no candidate after a share.
std::vector<size_t> chooseSplitPoints(const char* text, size_t size, size_t parts, const CharLengthTable& charLengths);

// What a parse in parts gave: the document, when the parts stood for the
// parse of the whole text.
struct XmlPartsParse {
  bool parsed = false;
  XmlElement document;
};

// parseXmlBuffer with XmlTextUse::GiveOver for a text of less than 2 GiB,
// in parts that begin at `splits` (offsets from `start`, increasing, each a
// candidate), read side by side on up to `threads` threads and linked into
// one document. Each later part is read as if in the content of elements it
// does not know, and its end tags that close them are matched at the link.
// Where the parts cannot be known to give what the parse of the whole text
// gives, exactly and under the same memory limit (an error or a warning in
// any part, a part that did not end in content, an end tag that does not
// match, a decoding that needs the arena, a memory bound that a single
// parse might pass) it gives `parsed` false, and the text, which the parts
// wrote over, is gone: the caller parses the input again on its own.
XmlPartsParse parseXmlBufferInParts(InputBuffer buffer, size_t start, const CharLengthTable& charLengths,
                                    size_t memoryLimit, const std::vector<size_t>& splits, size_t threads);

}  // namespace varnolt::xml
