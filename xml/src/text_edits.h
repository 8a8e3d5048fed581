#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "xml/errors.h"

namespace varnolt::xml {

// Bytes of a text that the parse wrote over, and how the walk of locateError
// counted them before: from `start` it took `lines` line breaks and then
// `columns` characters, and went on at `resume`.
struct XmlTextEdit {
  size_t start;
  size_t resume;
  int64_t lines;
  int64_t columns;
};

// locateError over a text whose strings were terminated and decoded in
// place, giving the line and column that the text had before. `edits` are
// in the order of the text. A zero byte that no edit covers was written over
// a character of one byte that was not a line break.
XmlTextPosition LocateInEditedText(const char* text, size_t offset, const std::vector<XmlTextEdit>& edits,
                                   const int8_t* charLengths);

}  // namespace varnolt::xml
