#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "analysis/date_filter.h"
#include "analysis/local_time.h"
#include "analysis/task_figures.h"
#include "xml/element.h"

namespace varnolt::analysis {

// What the sums of a task take of one of its sub-tasks, in their order.
struct SubTaskOutcome {
  bool completed;
  double hoursNeeded;
  bool hasSums;  // whether the sub-task has sub-tasks of its own
  double spent;
  double remaining;
};

// Where the first reading of a run of sub-trees puts what it keeps: marks
// and values in pre-order, as the outline keeps them, what their parent's
// sums take of each sub-tree's top, and the tasks shown while they are no
// more than one in 3 of those read, or `shownAlwaysKept`: an entry takes
// some 56 bytes, which so add at most 19 a task to the marks and values.
struct SubTreesRead {
  std::vector<bool>* marks;
  std::deque<KeptValue>* kept;
  std::vector<SubTaskOutcome> outcomes;
  std::deque<ShownTask> shown;
  std::optional<uint32_t> lastShownLevel;  // of the last task that the filter shows
  bool keepingShown;
  size_t shownAlwaysKept;  // the tasks shown that are kept however few the tasks read
};

// Reads the sub-trees of `tops`, each a sub-task at `level` of a task whose
// own values are `inherited`, into `into`: every time stamp, every task's
// own values and the sums of each task's sub-tasks. It touches no handle, so
// that readings of other sub-trees of one document may run at the same
// time. Throws the FatalMessage "Can't parse completion date, terminating"
// for a time stamp that cannot be read.
void ReadSubTrees(const xml::XmlElementView* tops, size_t count, uint32_t level, const TaskDefaults& inherited,
                  const TaskFilter& filter, LocalTimeConverter& converter, SubTreesRead& into);

// A task's own completion: invalid when it has no time stamp.
wxDateTime ReadCompletion(const char* stamp, LocalTimeConverter& converter);

}  // namespace varnolt::analysis
