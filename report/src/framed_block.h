#pragma once

#include <cstdint>
#include <string_view>

namespace varnolt::report {

class OutputWriter;

// One task's printed block, written as it is built: a rule, every line cut
// into pieces that fit the column count behind the indent and a bar, and
// the rule again. Each piece is a line of the output.
class FramedBlock {
 public:
  // Writes the opening rule.
  FramedBlock(OutputWriter& out, uint32_t indent, int32_t columns);

  // Writes the pieces of one line, each behind the indent and the bar. The
  // cut is a hard one at the text width, wherever it falls.
  void writeLine(std::string_view line);
  // Writes a task's name as a line, each carriage return in it shown as "-".
  void writeName(std::string_view name);
  // Writes the closing rule.
  void close();

 private:
  enum class Text { AsItIs, Name };
  void writeCut(std::string_view line, Text text);
  void writeRule();
  void writePiece(std::string_view piece, Text text);
  void writeLongPiece(std::string_view piece, Text text);

  OutputWriter& out_;
  uint32_t indent_;
  size_t width_;  // the bytes of a line that one piece holds
};

}  // namespace varnolt::report
