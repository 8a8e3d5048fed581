#include "report/framed_block.h"

#include <algorithm>
#include <utility>

namespace {

const char kRule[] = "---------------------------";
const char kBar[] = "|";

}  // namespace

FramedBlock::FramedBlock(uint32_t indent, LineList input, int32_t columns)
    : indent(indent), columns(columns), indentText(indent, ' ') {
  lines.push_back(indentText + kRule);
  for (std::string& line : input) {
    LineList pieces = WrapLine(std::move(line));
    lines.insert(lines.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
  }
  lines.push_back(indentText + kRule);
}

LineList FramedBlock::WrapLine(std::string line) const {
  // A column count that leaves no room beside the indent and the bar still
  // gets one character to a piece, so that cutting always makes progress.
  const int64_t room = int64_t{columns} - int64_t{indent} - 1;
  const size_t width = static_cast<size_t>(std::max<int64_t>(room, 1));

  LineList pieces;
  size_t start = 0;
  // Cutting by offset keeps a long line linear: the front is never erased.
  while (line.size() - start > width) {
    pieces.push_back(indentText + kBar + line.substr(start, width));
    start += width;
  }
  pieces.push_back(indentText + kBar + line.substr(start));
  return pieces;
}
