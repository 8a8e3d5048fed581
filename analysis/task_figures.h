#pragma once

#include <deque>

#include <wx/datetime.h>

class XmlElement;

// A task's own values and the hour sums over its sub-tasks. This is all that
// is kept of every task between computing the figures and printing them.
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

// The figures of `top` and of every task below it, in the order of
// VisitTaskTree, in one pass: each sub-task starts from its parent's values,
// and each task's hours are added to its parent's sums when it is done.
// Throws the fatal message "Can't parse completion date, terminating" (a
// std::string) for a time stamp that cannot be read.
std::deque<TaskFigures> ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults);
