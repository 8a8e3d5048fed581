#pragma once

#include "analysis/task_record.h"

class FramedBlock;

// Writes the lines that describe a task into its block: its name, its own
// hours and completion date, the figures of its sub-tree and, unless
// omitNotes is set, its notes behind a "Notes:" line.
void BuildSummaryLines(const TaskRecord& task, bool omitNotes, FramedBlock& block);
