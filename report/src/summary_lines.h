#pragma once

#include "analysis/local_days.h"
#include "analysis/task_record.h"

namespace varnolt::report {

class FramedBlock;

// Writes the lines that describe a task into its block: its name, its own
// hours and completion date, the day of which `days` gives, the figures of
// its sub-tree and, unless omitNotes is set, its notes behind a "Notes:"
// line.
void BuildSummaryLines(const analysis::TaskRecord& task, bool omitNotes, analysis::LocalDays& days, FramedBlock& block);

}  // namespace varnolt::report
