#pragma once

#include <cstddef>
#include <string>

#include "xml/char_lengths.h"
#include "xml/element.h"
#include "xml/memory_limit.h"
#include "xml/parser.h"

namespace varnolt::xml {

// What loading a file gave: the document, or why there is none.
struct XmlLoadResult {
  XmlElement document;   // the null handle unless the load succeeded
  XmlParseResult parse;  // code 0 exactly when the load succeeded
  // The table that the text was read with: the one the input's first bytes
  // chose, the UTF-8 table for UTF-16 input, which is read converted to
  // UTF-8, and also for an input that could not be read at all.
  const CharLengthTable* charLengths = &Utf8Lengths;
  // The input, or the document read from it, needed more memory than the
  // load may hold.
  bool tooLarge = false;
  bool succeeded() const { return !tooLarge && parse.code == XmlError::NoError; }
};

// Loads and parses a whole input, a regular file or a FIFO or pipe read to
// its end. The character table is chosen from its first bytes; UTF-16 text
// is converted to UTF-8 first, and a byte-order mark is skipped. Any code
// other than 0, the warning included, ends the load without a document: 12
// for an input that cannot be opened or read (directories, terminals and
// other devices among them), 2 for an empty one, or the parse's outcome,
// with line and column 0 unless the parser located an error. An input whose
// bytes and document together would hold more than `memoryLimit` bytes at
// once ends it as too large. Throws std::bad_alloc when the system has no
// memory left for what the load needs.
// A large file is read by up to `threads` threads at once, ThreadsPerStage()
// unless given.
XmlLoadResult loadXmlDocument(const std::string& path, size_t memoryLimit = defaultMemoryLimit());
XmlLoadResult loadXmlDocument(const std::string& path, size_t memoryLimit, size_t threads);

// The text that a failed load is reported with: the parse-error message,
// which names the path as given, or that the file is too large to read.
std::string describeLoadFailure(const std::string& path, const XmlLoadResult& load);

// The encoding guess from a sample of at most 200 bytes: true for UTF-8,
// false for text in the 8-bit code page or for UTF-16 (which the parse of
// the converted text then reads as UTF-8).
bool looksLikeUtf8(const char* sample, size_t count);

}  // namespace varnolt::xml
