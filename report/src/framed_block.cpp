#include "framed_block.h"

#include <algorithm>
#include <cstring>

#include "report/output_writer.h"

namespace varnolt::report {

namespace {

const std::string_view kRule = "---------------------------";
const char kBar = '|';

// A column count that leaves no room beside the indent and the bar still
// gets one character to a piece, so that cutting always makes progress.
size_t TextWidth(uint32_t indent, int32_t columns) {
  const int64_t room = int64_t{columns} - int64_t{indent} - 1;
  return static_cast<size_t>(std::max<int64_t>(room, 1));
}

// Indents up to this many spaces are copied whole from a row of spaces, a
// copy of a fixed size that takes no call; a line asks for room for all of
// them, of which it keeps what it needs.
constexpr size_t kSpacesRow = 64;
constexpr char kSpaces[kSpacesRow + 1] = "                                                                ";

char* WriteIndent(char* at, uint32_t indent) {
  if (indent > kSpacesRow) return std::fill_n(at, indent, ' ');
  std::memcpy(at, kSpaces, kSpacesRow);
  return at + indent;
}

// Room for a line of `length` bytes behind the indent, with what WriteIndent writes.
size_t LineRoom(uint32_t indent, size_t length) { return std::max<size_t>(indent, kSpacesRow) + length; }

// A carriage return would break the name line; the length stays the same.
void ShowCarriageReturns(char* text, const char* end) {
  while ((text = static_cast<char*>(std::memchr(text, '\r', static_cast<size_t>(end - text)))) != nullptr) *text++ = '-';
}

}  // namespace

FramedBlock::FramedBlock(OutputWriter& out, uint32_t indent, int32_t columns)
    : out_(out), indent_(indent), width_(TextWidth(indent, columns)) {
  writeRule();
}

void FramedBlock::writeLine(std::string_view line) { writeCut(line, Text::AsItIs); }

void FramedBlock::writeName(std::string_view name) { writeCut(name, Text::Name); }

void FramedBlock::close() { writeRule(); }

void FramedBlock::writeCut(std::string_view line, Text text) {
  while (line.size() > width_) {
    writePiece(line.substr(0, width_), text);
    line.remove_prefix(width_);
  }
  writePiece(line, text);
}

void FramedBlock::writeRule() {
  char* at = out_.lineRoom(LineRoom(indent_, kRule.size() + 1));
  if (at == nullptr) {
    out_.appendRepeated(' ', indent_);
    out_.append(kRule);
    out_.endLine();
    return;
  }
  at = WriteIndent(at, indent_);
  at = std::copy(kRule.begin(), kRule.end(), at);
  *at++ = '\n';
  out_.endLineAt(at);
}

// Each line is composed in the writer's buffer in one go; only a line longer
// than the buffer, as a deep indent makes, is written in parts.
void FramedBlock::writePiece(std::string_view piece, Text text) {
  char* at = out_.lineRoom(LineRoom(indent_, piece.size() + 2));
  if (at == nullptr) return writeLongPiece(piece, text);
  at = WriteIndent(at, indent_);
  *at++ = kBar;
  char* const start = at;
  at = std::copy(piece.begin(), piece.end(), at);
  if (text == Text::Name) ShowCarriageReturns(start, at);
  *at++ = '\n';
  out_.endLineAt(at);
}

void FramedBlock::writeLongPiece(std::string_view piece, Text text) {
  out_.appendRepeated(' ', indent_);
  out_.append(std::string_view(&kBar, 1));
  for (size_t end = text == Text::Name ? piece.find('\r') : std::string_view::npos; end != std::string_view::npos;
       end = piece.find('\r')) {
    out_.append(piece.substr(0, end));
    out_.append("-");
    piece.remove_prefix(end + 1);
  }
  out_.append(piece);
  out_.endLine();
}

}  // namespace varnolt::report
