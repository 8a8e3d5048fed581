#pragma once

#include <cstdint>
#include <deque>

#include <wx/datetime.h>

#include "xml/element.h"

// A task's own values and the hour sums over its sub-tasks.
struct TaskFigures {
  wxDateTime completedOn;  // valid exactly when the task is completed
  double importance = 0;
  double hoursNeeded = 0;
  double subHoursSpent = 0;
  double subHoursRemaining = 0;
};

// The values that a task keeps when it lacks the attribute. There is no
// default completion: a task without a time stamp is not completed.
struct TaskDefaults {
  double importance = 0;
  double hoursNeeded = 0;
};

// One task of the outline with all that printing it needs.
struct OutlineEntry {
  XmlElement task;
  uint32_t level;  // 0 for the outermost task
  TaskFigures figures;
};

// `top` and every task below it, in pre-order, with their figures, in one
// pass: each sub-task starts from its parent's values, and each task's
// hours are added to its parent's sums when it is done. Throws the
// FatalMessage "Can't parse completion date, terminating" for a time stamp
// that cannot be read.
std::deque<OutlineEntry> ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults);
