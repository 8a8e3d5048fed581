#include "text_edits.h"

namespace varnolt::xml {

XmlTextPosition LocateInEditedText(const char* text, size_t offset, const std::vector<XmlTextEdit>& edits,
                                   const int8_t* charLengths) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  XmlTextPosition place{1, 1};
  auto edit = edits.begin();
  size_t at = 0;
  while (at < offset) {
    // An edit that begins inside a character the walk stepped over whole
    // was stepped over by the walk of the unedited text as well.
    while (edit != edits.end() && edit->start < at) ++edit;
    if (edit != edits.end() && edit->start == at) {
      place.line += edit->lines;
      place.column = (edit->lines > 0 ? 1 : place.column) + edit->columns;
      at = edit->resume;
      ++edit;
      continue;
    }
    if (bytes[at] == 0x0A) {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
    // Characters are not cut short at a zero byte: before the edits, none
    // stood before the end of the text, and a character cut at the end
    // leaves the walk at the offset or beyond all the same.
    at += bytes[at] == 0 ? 1 : static_cast<size_t>(charLengths[bytes[at]]);
  }
  return place;
}

}  // namespace varnolt::xml
