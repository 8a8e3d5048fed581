#pragma once

#include <cstddef>
#include <string>

#include "xml/element.h"
#include "xml/input_file.h"
#include "xml/parser.h"

namespace varnolt::xml {

// What loading a file gave: the document, or why there is none.
struct XmlLoadResult {
  XmlElement document;    // the null handle unless the load succeeded
  XmlParseResult parse;   // code 0 exactly when the load succeeded
  bool tooLarge = false;  // the input held more bytes than the limit, or did not fit into memory
  bool succeeded() const { return !tooLarge && parse.code == XmlError::NoError; }
};

// Loads and parses a whole input, a regular file or a FIFO or pipe read to
// its end, choosing the character table from its first bytes. Any code
// other than 0, the warning included, ends the load without a document; so
// does an input of more than `sizeLimit` bytes. Throws nothing of its own.
XmlLoadResult loadXmlDocument(const std::string& path, size_t sizeLimit = DefaultInputSizeLimit());

// The text that a failed load is reported with: the parse-error message,
// which names the path as given, or that the file is too large to read.
std::string DescribeLoadFailure(const std::string& path, const XmlLoadResult& load);

// Reads a whole input and parses it with the table in force. UTF-16 text is
// converted to UTF-8 first and parsed with the UTF-8 table, which stays in
// force; a byte-order mark is skipped. Gives the null handle with code 12
// for an input that cannot be opened or read (directories, terminals and
// other devices among them), code 2 for an empty one, or the parse's
// outcome; line and column stay 0 unless the parser located an error.
// Throws std::bad_alloc when the input holds more than `sizeLimit` bytes or
// does not fit into memory.
XmlElement parseXmlFile(const std::string& path, XmlParseResult* result, size_t sizeLimit = DefaultInputSizeLimit());

// The encoding guess from a sample of at most 200 bytes: true for UTF-8,
// false for text in the 8-bit code page or for UTF-16 (which the parse of
// the converted text then reads as UTF-8).
bool looksLikeUtf8(const char* sample, size_t count);

// Little-endian UTF-16 units as text of the 8-bit code page.
std::string Utf16ToEightBit(const char* units, size_t unitCount);

}  // namespace varnolt::xml
