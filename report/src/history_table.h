#pragma once

#include <cstdint>
#include <vector>

#include "analysis/history.h"

namespace varnolt::report {

class OutputWriter;

// Writes the history after a blank line: a heading, then one line a period
// with its tasks, its hours, the hours so far and a bar of '#'. The bars
// are scaled so that the period with the most hours fills the columns left
// of `columns` beside the figures, up to 200 of them; a period with any
// hours has at least one '#' while there is room. Figures are written as in the task blocks, and
// the lines are not cut.
void WriteHistoryTable(const std::vector<analysis::HistoryRow>& rows, analysis::HistoryUnit unit, int32_t columns,
                       OutputWriter& out);

}  // namespace varnolt::report
