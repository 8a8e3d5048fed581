#pragma once

#include "analysis/task_record.h"
#include "report/line_list.h"

// The lines that describe a task: its name, its own hours and completion
// date, the figures of its sub-tree and, unless omitNotes is set, its notes.
// The lines carry no indent and are not cut to any width.
LineList BuildSummaryLines(const TaskRecord& task, bool omitNotes);
