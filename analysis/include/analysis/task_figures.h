#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include <wx/datetime.h>

#include "analysis/converter_pool.h"
#include "analysis/date_filter.h"
#include "analysis/history.h"
#include "analysis/pace_tally.h"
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
// no handles found it, and where it stands in the outline: its number among
// all the tasks of the outline in document pre-order, shown or not, from 0
// for the first top; its parent's number (a top's, at level 0, has none and
// means nothing); and the tasks from its top down to itself. A reader of the
// outline hands the path out with the task: it holds while the reader
// hands out no other, and none is kept with a task put aside.
struct ShownTask {
  xml::XmlElementView task;
  uint32_t level;
  TaskFigures figures;
  size_t number = 0;
  size_t parent = 0;
  const std::vector<xml::XmlElementView>* path = nullptr;
};

// A task above some task shown, as the first reading keeps it beside the
// tasks shown where it keeps those whole: what a path needs of a task that
// may not be shown itself. `parent` is the index of the parent's among the
// same part's, or kNoKeptAncestor where the parent is the top.
struct KeptAncestor {
  xml::XmlElementView task;
  size_t number;
  size_t parent;
  uint32_t level;
};
inline constexpr size_t kNoKeptAncestor = SIZE_MAX;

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
  class PartReader;
  struct End {};

  // Where the first reading left one run of sub-trees: the top's sub-tasks
  // it took, its tasks' marks and the sequence of its values.
  struct RunPlace {
    size_t firstSubTask;
    size_t subTasks;
    size_t firstTask;  // in the marks' order, the top being 0
    size_t tasks;
    size_t keptSequence;
    size_t firstKept;  // the values before are the top's
    // The most levels of its sub-trees open at once: a second reading's
    // path takes its room at once, and never holds it twice over as it grows.
    size_t deepest;
  };

  // What the first reading kept, as ComputeTaskFigures builds it.
  struct FirstReading {
    xml::XmlElement top;
    TaskFilter filter;
    TaskFigures topFigures;
    std::vector<xml::XmlElementView> subTasks;
    std::vector<RunPlace> runs;
    std::vector<std::optional<uint32_t>> lastShown;  // one for each part
    size_t entries = 0;
    size_t tasks = 0;
    // Two marks a task, in pre-order: whether it is completed, and whether
    // it has sub-tasks.
    std::vector<bool> marks;
    // For each task in pre-order: its instant when completed, then its
    // spent and remaining sums when it has sub-tasks; in one sequence for
    // each run of sub-trees that the first reading read on its own, the
    // first with the top's values ahead of its own.
    std::vector<std::deque<KeptValue>> kept;
    // The top and the tasks shown, when they were kept whole, in one
    // sequence for each part, with the tasks above them in pre-order; the
    // marks and values are then gone.
    std::vector<std::deque<ShownTask>> shown;
    std::vector<std::deque<KeptAncestor>> ancestors;
    // The number of the top among the tasks of the whole outline.
    size_t firstNumber = 0;
    bool entriesKept = false;
  };

  explicit OutlineFigures(FirstReading read) : read_(std::move(read)) {}

  // The top first; then every task, or where the entries were kept whole,
  // every task that the filter of ComputeTaskFigures shows.
  Iterator begin() const;
  End end() const { return {}; }

  // The same entries in parts, in order: the top alone, then one part for
  // each run of its sub-trees that the first reading read on its own. The
  // parts may be read on different threads at once.
  size_t partCount() const { return read_.lastShown.size(); }
  // How many entries begin() hands out.
  size_t entryCount() const { return read_.entries; }
  // How many tasks the outline holds, the top among them, shown or not.
  size_t taskCount() const { return read_.tasks; }
  // The level of the part's last task that the filter shows, if it shows
  // any.
  std::optional<uint32_t> lastShownLevel(size_t part) const { return read_.lastShown[part]; }
  // What the figures were read for.
  const TaskFilter& filter() const { return read_.filter; }
  // The top task's own figures and its sums.
  const TaskFigures& topFigures() const { return read_.topFigures; }
  // Numbers the tasks from `first` on, the top's being `first`: where tasks
  // of other tops come before this one.
  void numberFrom(size_t first) { read_.firstNumber = first; }

 private:
  FirstReading read_;
};

// Reads one part of an outline's entries: the top, or the tasks of one run
// of its sub-trees again in the order of the first reading, each with what
// that reading kept of it. It counts no handles, so that other parts of the
// document may be read at the same time. Throws a FatalMessage where the two
// readings do not meet task for task: a fault of the program, never of the
// input.
class OutlineFigures::PartReader {
 public:
  PartReader(const OutlineFigures& outline, size_t part);

  // The part's next entry, valid until the next call; nullptr once all
  // were handed out.
  const ShownTask* next();

 private:
  const ShownTask* readTask();
  const ShownTask* placeKept(const ShownTask& kept);
  size_t keptAncestorNumbered(size_t number) const;
  const ShownTask* handOut();
  const KeptValue& takeKept();
  void checkAllTaken() const;

  const OutlineFigures& outline_;
  // Where the entries were kept whole: the part's, and the next one.
  const std::deque<ShownTask>* shown_ = nullptr;
  std::deque<ShownTask>::const_iterator nextShown_;
  bool topToCome_ = false;
  const RunPlace* run_ = nullptr;  // until its last task was handed out
  size_t nextSubTask_ = 0;
  std::optional<BasicTaskTreeCursor<xml::XmlElementView>> cursor_;  // in the sub-tree being read
  TaskAttributeReader attributes_;
  std::vector<TaskDefaults> valuesByLevel_;  // the own values of the top and of each open level's task
  size_t nextTask_ = 0;
  std::deque<KeptValue>::const_iterator nextKept_;
  // The path of the entry handed out last, and the numbers of its tasks;
  // where the entries were kept whole, the tasks above them, and those of
  // them that the last step up took.
  std::vector<xml::XmlElementView> path_;
  std::vector<size_t> pathNumbers_;
  const std::deque<KeptAncestor>* ancestors_ = nullptr;
  std::vector<size_t> climbed_;
  ShownTask entry_;
};

// The parts one after the other, each entry with a handle of its own.
class OutlineFigures::Iterator {
 public:
  explicit Iterator(const OutlineFigures& outline);

  const OutlineEntry& operator*() const { return entry_; }
  const OutlineEntry* operator->() const { return &entry_; }
  Iterator& operator++();
  bool operator!=(End) const { return !done_; }

 private:
  void moveToNext();

  const OutlineFigures& outline_;
  size_t part_ = 0;
  std::optional<PartReader> reader_;
  OutlineEntry entry_;
  bool done_ = false;
};

// Hands `visit` each entry of `outline` that its filter shows, in order,
// reading the parts one after the other on this thread.
template <typename Visit>
void ForEachShownTask(const OutlineFigures& outline, Visit&& visit) {
  for (size_t part = 0; part < outline.partCount(); ++part) {
    OutlineFigures::PartReader reader(outline, part);
    while (const ShownTask* task = reader.next()) {
      if (outline.filter().shows(task->level, task->figures.completedOn)) visit(*task);
    }
  }
}

// What a reading of the figures takes besides the task: a converter for
// each thread it may read on, the tally that the periods of the tasks
// shown go to when a history is asked for, and the one that every
// completed task goes to when a forecast is. A reading for the top's own
// figures alone keeps none of the tasks shown whole.
class SummaryTally;

// A table of hours by project takes the rows it asks for in `summary`.
struct ReadingTools {
  ConverterPool& converters;
  HistoryTally* history = nullptr;
  bool keepShown = true;
  SummaryTally* summary = nullptr;
  PaceTally* pace = nullptr;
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
// The same on as many threads as `tools` has converters, the periods of the
// completed tasks shown added to its history in document order.
OutlineFigures ComputeTaskFigures(const xml::XmlElement& top, const TaskDefaults& defaults, const TaskFilter& shown,
                                  const ReadingTools& tools);

}  // namespace varnolt::analysis
