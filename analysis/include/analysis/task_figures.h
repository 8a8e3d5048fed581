#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <wx/datetime.h>

#include "analysis/date_filter.h"
#include "analysis/task_attributes.h"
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

// A task that a report shows, with its figures, as a reading that counts
// no handles found it.
struct ShownTask {
  xml::XmlElementView task;
  uint32_t level;
  TaskFigures figures;
};

// The hours of a task's sub-trees, spent and remaining.
struct SubTaskSums {
  double hoursSpent = 0;
  double hoursRemaining = 0;
};

// A task's own importance and hours: from its attributes where it has them,
// from its parent's (`inherited`) where it has not. Both readings of the
// outline take each task's values from here.
TaskDefaults ReadOwnValues(const TaskAttributes& attributes, const TaskDefaults& inherited);

// One value that the first reading keeps of a task for the second, which
// its element cannot give again without reading its time stamp or its whole
// sub-tree once more: a completed task's instant, or one of the two sums over
// a task's sub-tasks. Which of them a task has, its marks tell.
union KeptValue {
  wxLongLong_t instant;  // in milliseconds, as wxDateTime holds it
  double hours;
};

// The entries of an outline, in pre-order, from what its first reading
// kept: two marks for every task, and in sequences the instant of each
// completed task and the sums of each that has sub-tasks. Each entry's own
// values are read again from the document as it is handed out, so that the
// outline holds a small part of one entry a task.
//
// Why two readings, not one that keeps every entry: on the generated outline
// of 1,000,000 tasks (bench/), keeping every entry as well took the peak of
// a whole run from 376 to 432 MiB, and the flat report from 0.93 to 1.11 s;
// reading a task's own values again costs two attribute look-ups. A record
// of both the instant and the sums for every task that has either took
// 5 MiB more there than values of 8 bytes kept only where they are: most
// completed tasks have no sub-tasks.
//
// A report that shows few of the tasks, as one of a period does, takes the
// entries of those the first reading found whole instead, and the second
// reading, which would go through every task to find them, is not needed.
// The marks and values go once the first reading is done; until then the
// entries come on top of them, at most some 19 bytes a task.
//
// The first reading reads the top's sub-trees in runs, on several threads
// where there are enough of them; each run's values and tasks shown stay in
// a sequence of its own, where its thread put them.
class OutlineFigures {
 public:
  class Iterator;
  struct End {};

  // The top first; then every task, or where the entries were kept whole,
  // every task that the filter of ComputeTaskFigures shows.
  Iterator begin() const;
  End end() const { return {}; }

 private:
  friend OutlineFigures ComputeTaskFigures(const xml::XmlElement& top, const TaskDefaults& defaults,
                                           const TaskFilter& shown, size_t threads);
  OutlineFigures(const xml::XmlElement& top, const TaskDefaults& defaults) : top_(top), defaults_(defaults) {}

  xml::XmlElement top_;
  TaskDefaults defaults_;
  // Two marks a task, in pre-order: whether it is completed, and whether it
  // has sub-tasks.
  std::vector<bool> marks_;
  // For each task in pre-order: its instant when completed, then its spent
  // and remaining sums when it has sub-tasks; in one sequence for each run
  // of sub-trees that the first reading read on its own, the first with the
  // top's values ahead of its own.
  std::vector<std::deque<KeptValue>> kept_;
  // The top and the tasks shown, when they were kept whole, in one
  // sequence for each run of sub-trees; the marks and values are then gone.
  std::vector<std::deque<ShownTask>> shown_;
  bool entriesKept_ = false;
};

// Reads the outline once more, in the order of the first reading, and takes
// what was kept of each task in turn. Throws a FatalMessage where the two
// readings do not meet task for task: a fault of the program, never of the
// input.
class OutlineFigures::Iterator {
 public:
  explicit Iterator(const OutlineFigures& outline);

  const OutlineEntry& operator*() const { return entry_; }
  const OutlineEntry* operator->() const { return &entry_; }
  Iterator& operator++();
  bool operator!=(End) const { return !done_; }

 private:
  void readEntry();
  bool takeShown();
  const KeptValue& takeKept();
  void checkAllTaken() const;

  const OutlineFigures& outline_;
  TaskTreeCursor cursor_;
  TaskAttributeReader attributes_;
  std::vector<TaskDefaults> valuesByLevel_;  // the own values of each open level's task
  size_t nextTask_ = 0;
  size_t keptRun_ = 0;
  std::deque<KeptValue>::const_iterator nextKept_;
  OutlineEntry entry_;
  // Of the tasks kept whole: the run, and the next task in it.
  size_t shownRun_ = 0;
  size_t nextShown_ = 0;
  bool done_ = false;
};

// `top` and every task below it, in pre-order, with their figures: each
// sub-task starts from its parent's values, and each task's hours are added
// to its parent's sums when it is done. Every time stamp is read here, before
// the first entry is handed out. Throws the FatalMessage "Can't parse
// completion date, terminating" for a time stamp that cannot be read.
OutlineFigures ComputeTaskFigures(const xml::XmlElement& top, const TaskDefaults& defaults);
// The same for a report that shows only the tasks `shown` takes: their
// entries are kept whole where they are few beside all the tasks.
OutlineFigures ComputeTaskFigures(const xml::XmlElement& top, const TaskDefaults& defaults, const TaskFilter& shown);
// The same, reading the top's sub-trees on up to `threads` threads at once
// where it has enough of them. The figures are the same whatever the count:
// the sums are added in document order.
OutlineFigures ComputeTaskFigures(const xml::XmlElement& top, const TaskDefaults& defaults, const TaskFilter& shown,
                                  size_t threads);

}  // namespace varnolt::analysis
