#pragma once

#include <cstddef>
#include <cstdint>

#include "xml/char_lengths.h"

namespace varnolt::xml {

// The codes of the XML reader; xmlErrorMessage gives their texts.
enum class XmlError : int32_t {
  NoError = 0,                  // the text parsed without remark
  UnmatchedEndTagWarning = 1,   // an end tag closed an element of another name, or the text ended inside one
  NoXmlData = 2,                // the file is empty
  FirstTokenNotStartTag = 3,    // not raised
  MissingStartTagName = 4,      // "<" or "<?" without a name
  MissingEndTagName = 5,        // "</" without a name and ">"
  UnmatchedQuote = 6,           // not raised
  UnmatchedEndTag = 7,          // an end tag matches no open element
  UnmatchedClearTagEnd = 8,     // a clear section without its closing text
  UnexpectedToken = 9,          // a token out of place inside a start tag
  InvalidTag = 10,              // not raised
  NoElements = 11,              // no text to parse
  FileNotFound = 12,            // the file cannot be opened or read
  FirstTagNotFound = 13,        // not raised
  UnknownCharacterEntity = 14,  // a bad character reference
  UnicodeConversionFailed = 15,  // not raised
  CannotOpenForWriting = 16,    // not raised
  CannotWriteFile = 17,         // not raised
  Base64LengthNotMultiple = 18,  // not raised
  Base64IllegalCharacter = 19,  // not raised
  Base64Truncated = 20,         // not raised
  Base64BufferTooSmall = 21,    // not raised
};

// The text of a code; "Unknown" for a value outside the table.
const char* xmlErrorMessage(XmlError code);

// A document that needs more memory than its load may hold, or more entries
// than its records can count. It ends the parse, and the load reports the
// input as too large: the memory of the system was not the limit.
struct XmlTooLarge {};

// In 64 bits: a text over 2 GiB has columns and lines past 2^31.
struct XmlTextPosition {
  int64_t line;    // from 1
  int64_t column;  // from 1, in characters of the table that the text was read with
};

// Line and column of the character at a byte offset of the text, stepping
// through its characters with `charLengths`.
XmlTextPosition locateError(const char* text, size_t offset, const CharLengthTable& charLengths);

}  // namespace varnolt::xml
