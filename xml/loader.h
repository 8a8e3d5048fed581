#pragma once

#include <cstddef>
#include <string>

#include "xml/element.h"
#include "xml/parser.h"

// What loading a file gave: the document, or why there is none.
struct XmlLoadResult {
  XmlElement document;    // the null handle unless the load succeeded
  XmlParseResult parse;   // code 0 exactly when the load succeeded
  bool tooLarge = false;  // the file did not fit into memory
  bool succeeded() const { return !tooLarge && parse.code == 0; }
};

// Loads and parses a whole file, choosing the character table from its
// first bytes. Any code other than 0, the warning included, ends the load
// without a document. Throws nothing of its own.
XmlLoadResult loadXmlDocument(const std::string& path);

// The text that a failed load is reported with: the parse-error message,
// which names the path as given, or that the file is too large to read.
std::string describeLoadFailure(const std::string& path, const XmlLoadResult& load);

// Reads a whole file and parses it with the table in force. UTF-16 text is
// converted first; a byte-order mark is skipped. Gives the null handle with
// code 12 for a file that cannot be opened or read, code 2 for an empty
// one, or the parse's outcome; line and column stay 0 unless the parser
// located an error. Throws std::bad_alloc when the file does not fit into
// memory.
XmlElement parseXmlFile(const std::string& path, XmlParseResult* result);

// The encoding guess from a sample of at most 200 bytes: true for UTF-8,
// false for text in the 8-bit code page (or UTF-16, which is converted to it).
bool looksLikeUtf8(const char* sample, size_t count);

// Little-endian UTF-16 units as text of the 8-bit code page.
std::string wideToAnsi(const char* units, size_t unitCount);
