#pragma once

#include <cstdint>

#include "xml/element.h"

// The outcome of a parse.
struct XmlParseResult {
  int32_t code = 0;    // an XmlError code, 0 when the text parsed without remark
  int32_t line = 0;    // of the error position, from 1
  int32_t column = 0;  // of the error position, from 1
};

// Parses a zero-terminated text, stepping through its characters with the
// table in force (activeCharLengths). The document is the only element of
// the text when it stands alone, otherwise a nameless root holding what the
// text has at its top level; it is the null handle after an error (the
// warning code 1 keeps the tree read so far). Line and column are set only
// when the code is not 0.
XmlElement parseXmlText(const char* text, XmlParseResult* result = nullptr);
