#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <wx/datetime.h>

#include "analysis/task_tree.h"
#include "xml/element.h"

namespace varnolt::analysis {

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
  xml::XmlElement task;
  uint32_t level;  // 0 for the outermost task
  TaskFigures figures;
};

// The hours of a task's sub-trees, spent and remaining.
struct SubTaskSums {
  double hoursSpent = 0;
  double hoursRemaining = 0;
};

// The entries of an outline, in pre-order, from what its first reading
// kept: the sums over the sub-tasks of each task that has any, the instant
// of each completed task, and a mark of each for every task. Each entry's
// other figures are read again from the document as it is handed out, so
// that the outline holds a small part of one entry a task.
class OutlineFigures {
 public:
  class Iterator;
  struct End {};

  Iterator begin() const;
  End end() const { return {}; }

 private:
  friend OutlineFigures ComputeTaskFigures(const xml::XmlElement& top, const TaskDefaults& defaults);
  OutlineFigures(const xml::XmlElement& top, const TaskDefaults& defaults) : top_(top), defaults_(defaults) {}

  xml::XmlElement top_;
  TaskDefaults defaults_;
  // One mark a task, in pre-order.
  std::vector<bool> hasSubTasks_;
  std::vector<bool> completed_;
  // One value a task that has sub-tasks, or that is completed, in pre-order.
  std::deque<SubTaskSums> sums_;
  std::deque<wxDateTime> completions_;
};

// Reads the outline once more, in the order of the first reading, and takes
// what was kept of each task in turn.
class OutlineFigures::Iterator {
 public:
  explicit Iterator(const OutlineFigures& outline);

  const OutlineEntry& operator*() const { return entry_; }
  const OutlineEntry* operator->() const { return &entry_; }
  Iterator& operator++();
  bool operator!=(End) const { return !done_; }

 private:
  void readEntry();

  const OutlineFigures& outline_;
  TaskTreeCursor cursor_;
  std::deque<TaskDefaults> defaultsByLevel_;  // what the tasks of each open level inherit
  size_t nextTask_ = 0;
  std::deque<SubTaskSums>::const_iterator nextSums_;
  std::deque<wxDateTime>::const_iterator nextCompletion_;
  OutlineEntry entry_;
  bool done_ = false;
};

// `top` and every task below it, in pre-order, with their figures: each
// sub-task starts from its parent's values, and each task's hours are added
// to its parent's sums when it is done. Every time stamp is read here, before
// the first entry is handed out. Throws the FatalMessage "Can't parse
// completion date, terminating" for a time stamp that cannot be read.
OutlineFigures ComputeTaskFigures(const xml::XmlElement& top, const TaskDefaults& defaults);

}  // namespace varnolt::analysis
