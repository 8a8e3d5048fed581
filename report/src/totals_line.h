#pragma once

#include <cstddef>

#include "analysis/subtree_hours.h"

namespace varnolt::report {

class OutputWriter;

// Writes, after a blank line, the sums over every top-level task in the
// words of a task's figures line, behind the number of top tasks:
// "Top-level tasks: 3; Completed: 30%; Hours: total 20, spent 6, remaining 14".
// The line is not cut.
void WriteTotalsLine(size_t topTasks, const analysis::SubtreeHours& sums, OutputWriter& out);

}  // namespace varnolt::report
