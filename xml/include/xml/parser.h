#pragma once

#include <cstddef>
#include <cstdint>

#include "xml/char_lengths.h"
#include "xml/element.h"
#include "xml/errors.h"
#include "xml/input_buffer.h"

namespace varnolt::xml {

// The outcome of a parse.
struct XmlParseResult {
  XmlError code = XmlError::NoError;  // NoError when the text parsed without remark
  int64_t line = 0;                   // of the error position, from 1
  int64_t column = 0;                 // of the error position, from 1
  size_t offset = 0;                  // of the error position, in bytes from the start of the text
};

// What a parse may do with the bytes of the text it is given.
enum class XmlTextUse {
  // Strings stay where they stand in the text, ended and decoded in place,
  // and an error is located in the text as it was read.
  KeepInPlace,
  // The document takes the text over: its strings are moved to the front
  // and its records into the bytes behind them, and the rest goes back to
  // the system, so that the document takes little memory beyond the text.
  // An error is left unlocated (line and column 0) for its caller, who can
  // read the text again, to locate at its offset.
  GiveOver,
};

// Parses a zero-terminated text, stepping through its characters with
// `charLengths`. The document is the only element of the text when it
// stands alone, otherwise a nameless root holding what the text has at its
// top level; it is the null handle after an error (the warning code 1 keeps
// the tree read so far). Line and column are set only when the code is not
// 0. The text is copied first and left unchanged. Throws XmlTooLarge for a
// document with more entries than its records can count.
XmlElement parseXmlText(const char* text, const CharLengthTable& charLengths, XmlParseResult* result = nullptr);

// The same parse of the zero-terminated text that begins `start` bytes into
// `buffer`, without the copy: the document takes the buffer over and keeps
// its strings in it, so the buffer's bytes change during the parse (end
// marks and decoded references are written over the text, or with GiveOver
// all of it). The buffer goes with the document, or at once when the parse
// leaves none. Throws XmlTooLarge when the text and the memory that the
// parse takes for the document would hold more than `memoryLimit` bytes at
// once.
XmlElement parseXmlBuffer(InputBuffer buffer, size_t start, const CharLengthTable& charLengths, size_t memoryLimit,
                          XmlParseResult* result = nullptr, XmlTextUse use = XmlTextUse::KeepInPlace);

}  // namespace varnolt::xml
