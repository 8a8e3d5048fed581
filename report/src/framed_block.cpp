#include "framed_block.h"

#include <algorithm>

#include "report/output_writer.h"

namespace varnolt::report {

namespace {

const std::string_view kRule = "---------------------------";
const std::string_view kBar = "|";

// A column count that leaves no room beside the indent and the bar still
// gets one character to a piece, so that cutting always makes progress.
size_t TextWidth(uint32_t indent, int32_t columns) {
  const int64_t room = int64_t{columns} - int64_t{indent} - 1;
  return static_cast<size_t>(std::max<int64_t>(room, 1));
}

}  // namespace

FramedBlock::FramedBlock(OutputWriter& out, uint32_t indent, int32_t columns)
    : out_(out), indent_(indent), width_(TextWidth(indent, columns)) {
  writeRule();
}

void FramedBlock::writeLine(std::string_view line) {
  while (line.size() > width_) {
    writePiece(line.substr(0, width_));
    line.remove_prefix(width_);
  }
  writePiece(line);
}

void FramedBlock::close() { writeRule(); }

void FramedBlock::writeRule() {
  out_.appendRepeated(' ', indent_);
  out_.append(kRule);
  out_.endLine();
}

void FramedBlock::writePiece(std::string_view piece) {
  out_.appendRepeated(' ', indent_);
  out_.append(kBar);
  out_.append(piece);
  out_.endLine();
}

}  // namespace varnolt::report
