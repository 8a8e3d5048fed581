#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "analysis/converter_pool.h"
#include "analysis/date_filter.h"
#include "analysis/history.h"
#include "analysis/local_time.h"
#include "analysis/pace_tally.h"
#include "analysis/summary_table.h"
#include "analysis/task_attributes.h"
#include "analysis/task_figures.h"
#include "xml/element.h"

namespace varnolt::analysis {

// The tasks shown are kept whole while they, and the tasks above them that
// their paths need, are no more than one in this many of the tasks read,
// whether in one run of sub-trees or in the whole outline: an entry takes
// some 80 bytes, a task above one 32, which so add at most 27 a task to the
// marks and values.
inline constexpr size_t kTasksPerShown = 3;

// What the sums of a task take of one of its sub-tasks, in their order.
struct SubTaskOutcome {
  bool completed;
  double hoursNeeded;
  bool hasSums;  // whether the sub-task has sub-tasks of its own
  double spent;
  double remaining;
};

// The sums over a task's sub-tasks. They take their place among the values
// that the reading keeps when the task's first sub-task comes, ahead of the
// values of any task that comes later: in pre-order, where the second
// reading finds them. The top task and every task below it are summed by
// these two steps alone.
struct TaskSums {
  double* spent = nullptr;  // nullptr until the first sub-task comes
  double* remaining = nullptr;

  // Sets the sums up for the task that is `number`th in the marks' order;
  // once set up, they stay.
  void keep(size_t number, std::vector<bool>& marks, std::deque<KeptValue>& kept);
  // Takes in one sub-task, the sub-tasks in document order.
  void add(const SubTaskOutcome& sub);
};

// A task's own figures, as both readings of the outline take them: its
// completion and its own values, from `inherited` where it lacks them.
struct OwnFigures {
  wxDateTime completedOn;  // invalid when the task is not completed
  TaskDefaults values;
};
OwnFigures ReadOwnFigures(TaskAttributeReader& reader, const xml::XmlElementView& task, const TaskDefaults& inherited,
                          LocalTimeConverter& converter);

// The period of a completed task that a history counts, and its own hours.
struct PeriodHours {
  int64_t period;
  double hours;
};

// Where the first reading of a run of sub-trees puts what it keeps: marks
// and values in pre-order, as the outline keeps them, what their parent's
// sums take of each sub-tree's top, the tasks shown while they are few
// enough, or no more than `shownAlwaysKept`, and for a history the periods
// of the completed tasks shown, in order.
struct SubTreesRead {
  std::vector<bool>* marks;
  std::deque<KeptValue>* kept;
  std::vector<SubTaskOutcome> outcomes;
  std::deque<ShownTask> shown;
  std::deque<KeptAncestor> ancestors;  // of the tasks shown, while they are kept
  std::optional<uint32_t> lastShownLevel;  // of the last task that the filter shows
  size_t deepest = 0;  // the most tasks open at once, a sub-tree's top alone being 1
  bool keepingShown;
  size_t shownAlwaysKept;  // the tasks shown that are kept however few the tasks read
  const HistoryTally* history = nullptr;  // tells the periods, when a history is asked for
  std::vector<PeriodHours> periods;
  const SummaryRequest* summary = nullptr;  // when a table of hours by project is asked for
  SummaryRunRows summaryRows;
  const PaceTally* pace = nullptr;  // places every completed task, shown or not, when a forecast is asked for
  PaceFindings paceFound;
};

// Reads the sub-trees of `tops`, each a sub-task at `level` of a task whose
// own values are `inherited`, into `into`: every time stamp, every task's
// own values and the sums of each task's sub-tasks. It touches no handle, so
// that readings of other sub-trees of one document may run at the same
// time. Throws the FatalMessage "Can't parse completion date, terminating"
// for a time stamp that cannot be read.
void ReadSubTrees(const xml::XmlElementView* tops, size_t count, uint32_t level, const TaskDefaults& inherited,
                  const TaskFilter& filter, ZoneReader& zone, SubTreesRead& into);

}  // namespace varnolt::analysis
