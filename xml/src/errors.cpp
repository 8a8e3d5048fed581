/*
 * Turns a parse failure into what a person reads: a fixed message for its code, and a line and
 * column worked out by walking the text from its start up to the error's offset.
 */
#include "xml/errors.h"

#include "scanner.h"
#include "xml/char_lengths.h"

namespace varnolt::xml {

namespace {

// Indexed by the numeric value of XmlError, so the order must follow that enumeration; an entry
// inserted midway shifts every later message.
const char* const kMessages[] = {
    "No error",
    "Warning: Unmatched end tag",
    "Error: No XML data",
    "Error: First token not start tag",
    "Error: Missing start tag name",
    "Error: Missing end tag name",
    "Error: Unmatched quote",
    "Error: Unmatched end tag",
    "Error: Unmatched clear tag end",
    "Error: Unexpected token found",
    "Error: Invalid tag found",
    "Error: No elements found",
    "Error: File not found",
    "Error: First Tag not found",
    "Error: Unknown character entity",
    "Error: unable to convert between UNICODE and MultiByte chars",
    "Error: unable to open file for writing",
    "Error: cannot write into file",
    "Warning: Base64-string length is not a multiple of 4",
    "Error: Base64-string contains an illegal character",
    "Warning: Base64-string is truncated",
    "Error: Base64 decode output buffer is too small",
};

constexpr int32_t kMessageCount = static_cast<int32_t>(sizeof kMessages / sizeof kMessages[0]);

}  // namespace

const char* xmlErrorMessage(XmlError code) {
  const auto index = static_cast<int32_t>(code);
  if (index < 0 || index >= kMessageCount) return "Unknown";
  return kMessages[index];
}

XmlTextPosition locateError(const char* text, size_t offset, const CharLengthTable& table) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const int8_t* charLengths = table.lengths;
  XmlTextPosition place{1, 1};
  size_t at = 0;
  // A zero byte ends the walk early, so an offset beyond it gives the position of that byte.
  while (at < offset && bytes[at] != 0) {
    if (bytes[at] == 0x0A) {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
    at += charLengthAt(bytes + at, charLengths);
  }
  return place;
}

}  // namespace varnolt::xml
