#pragma once

#include <cstdint>
#include <string>

#include "report/line_list.h"

// One task's printed block: a rule, every input line cut into pieces that
// fit the column count behind the indent and a bar, and the rule again.
// All the work is done by the constructor; the block is only read afterwards.
class FramedBlock {
 public:
  FramedBlock(uint32_t indent, LineList input, int32_t columns);

  // The pieces of one line, each behind the indent and the bar.
  LineList WrapLine(std::string line) const;

  LineList lines;
  uint32_t indent;
  int32_t columns;
  std::string indentText;
};
