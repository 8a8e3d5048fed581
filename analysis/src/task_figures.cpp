#include "analysis/task_figures.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>

#include "base/cpus_here.h"
#include "base/fatal_message.h"
#include "base/run_parts.h"
#include "decimal_number.h"
#include "sub_tree_reading.h"

namespace varnolt::analysis {

using xml::XmlElement;
using xml::XmlElementView;

namespace {

double ReadHoursNeeded(const char* effort, double inherited) {
  if (effort == nullptr) return inherited;
  const double value = ReadDecimal(effort);
  return value + value;
}

double ReadImportance(const char* importance, double inherited) {
  return importance != nullptr ? ReadDecimal(importance) : inherited;
}

// The top's sub-trees are read in runs, by several threads where there are
// enough of them: each reading of a task touches its own records only, and
// the runs' outcomes are added up in their order, which gives every sum the
// very doubles of one reading in document order.
constexpr size_t kLeastSubTasksForThreads = 256;
constexpr size_t kRunsPerThread = 16;
// The tasks shown over all runs are kept while they are no more than one in
// kTasksPerShown, from kShownAlwaysKept on.
constexpr size_t kTasksPerShown = 4;
constexpr size_t kShownAlwaysKept = 1024;

std::vector<XmlElementView> SubTasksOf(const XmlElementView& task) {
  std::vector<XmlElementView> subTasks;
  for (int32_t index = 0; index < task.childCount(); ++index) {
    if (IsSubTaskName(task.childTagName(index))) subTasks.push_back(task.childAt(index));
  }
  return subTasks;
}

// Where the first run's reading goes, and whether the tasks shown are kept.
struct RunStorage {
  std::vector<bool>* marks;
  std::deque<KeptValue>* kept;
  bool keepingShown;
};

// One run of sub-trees and where its reading goes: the first run's marks
// and values straight into the outline's, the others' into their own, which
// follow once all are read.
struct Run {
  size_t first;
  size_t count;
  std::vector<bool> marks;
  std::deque<KeptValue> kept;
  SubTreesRead read;
};

std::vector<Run> RunsOf(size_t subTasks, size_t threads, RunStorage storage) {
  const size_t runs =
      threads > 1 && subTasks >= kLeastSubTasksForThreads ? std::min(subTasks, threads * kRunsPerThread) : 1;
  std::vector<Run> split(runs);
  const size_t each = subTasks / runs;
  const size_t longer = subTasks % runs;
  size_t first = 0;
  for (size_t i = 0; i < runs; ++i) {
    Run& run = split[i];
    run.first = first;
    run.count = each + (i < longer ? 1 : 0);
    first += run.count;
    run.read.marks = i == 0 ? storage.marks : &run.marks;
    run.read.kept = i == 0 ? storage.kept : &run.kept;
    run.read.keepingShown = storage.keepingShown;
    run.read.shownAlwaysKept = std::max<size_t>(kShownAlwaysKept / runs, 64);
  }
  return split;
}

// Reads every run, taking them in turn on this thread and on up to
// `threads` - 1 more, each with a converter of its own.
void ReadRuns(std::vector<Run>& runs, const std::vector<XmlElementView>& subTasks, const TaskDefaults& inherited,
              const TaskFilter& filter, size_t threads) {
  std::mutex dependencyLock;
  std::vector<std::optional<LocalTimeConverter>> converters(std::min(threads, runs.size()));
  RunParts(runs.size(), threads, [&](size_t index, size_t worker) {
    if (!converters[worker]) converters[worker].emplace(runs.size() > 1 ? &dependencyLock : nullptr);
    Run& run = runs[index];
    ReadSubTrees(subTasks.data() + run.first, run.count, 1, inherited, filter, *converters[worker], run.read);
  });
}

}  // namespace

TaskDefaults ReadOwnValues(const TaskAttributes& attributes, const TaskDefaults& inherited) {
  return {ReadImportance(attributes.importance, inherited.importance),
          ReadHoursNeeded(attributes.effort, inherited.hoursNeeded)};
}

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults) {
  return ComputeTaskFigures(top, defaults, TaskFilter{});
}

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults, const TaskFilter& shown) {
  const size_t threads = ThreadsPerStage();
  // Several threads hold more at once than one: where memory runs out
  // among them, the reading's memory goes with the failure, and the
  // reading is done again on this thread alone, as on one CPU.
  if (threads > 1) {
    try {
      return ComputeTaskFigures(top, defaults, shown, threads);
    } catch (const std::bad_alloc&) {
    }
  }
  return ComputeTaskFigures(top, defaults, shown, 1);
}

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults, const TaskFilter& shown,
                                  size_t threads) {
  OutlineFigures outline(top, shown);
  std::deque<KeptValue>& kept = outline.kept_.emplace_back();
  const XmlElementView view(top);
  LocalTimeConverter converter;
  TaskAttributeReader reader;
  const TaskAttributes attributes = reader.read(view);
  TaskFigures& figures = outline.topFigures_;
  figures.completedOn = ReadCompletion(attributes.completed, converter);
  const TaskDefaults values = ReadOwnValues(attributes, defaults);
  figures.importance = values.importance;
  figures.hoursNeeded = values.hoursNeeded;
  const bool completed = figures.completedOn.IsValid();
  outline.marks_ = {completed, false};
  if (completed) kept.emplace_back().instant = figures.completedOn.GetValue().GetValue();

  outline.subTasks_ = SubTasksOf(view);
  double* spent = nullptr;
  double* remaining = nullptr;
  if (!outline.subTasks_.empty()) {
    outline.marks_[1] = true;
    spent = &kept.emplace_back(KeptValue{}).hours;
    remaining = &kept.emplace_back(KeptValue{}).hours;
    *spent = 0;
    *remaining = 0;
  }
  const size_t topValues = kept.size();
  // Without a filter every task is shown: their entries could not be few.
  std::vector<Run> runs = RunsOf(outline.subTasks_.size(), threads, {&outline.marks_, &kept, !shown.showsEveryTask()});
  ReadRuns(runs, outline.subTasks_, values, shown, threads);

  bool keepingShown = !shown.showsEveryTask();
  size_t shownCount = 1;
  outline.lastShown_.push_back(shown.shows(0, figures.completedOn) ? std::optional<uint32_t>(0) : std::nullopt);
  for (Run& run : runs) {
    const size_t firstTask = outline.marks_.size() / 2;
    // The marks of the runs after the first follow on; their values stay
    // where their thread put them, copied nowhere.
    if (run.read.marks != &outline.marks_) {
      outline.marks_.insert(outline.marks_.end(), run.marks.begin(), run.marks.end());
      outline.runs_.push_back({run.first, run.count, firstTask, run.marks.size() / 2, outline.kept_.size(), 0});
      run.marks = std::vector<bool>();
      outline.kept_.push_back(std::move(run.kept));
    } else {
      outline.runs_.push_back({run.first, run.count, 1, firstTask - 1, 0, topValues});
    }
    outline.lastShown_.push_back(run.read.lastShownLevel);
    for (const SubTaskOutcome& outcome : run.read.outcomes) {
      if (outcome.hasSums) {
        *spent += outcome.spent;
        *remaining += outcome.remaining;
      }
      *(outcome.completed ? spent : remaining) += outcome.hoursNeeded;
    }
    keepingShown = keepingShown && run.read.keepingShown;
    shownCount += run.read.shown.size();
  }
  if (spent != nullptr) {
    figures.subHoursSpent = *spent;
    figures.subHoursRemaining = *remaining;
  }
  const size_t tasks = outline.marks_.size() / 2;
  outline.tasks_ = tasks;
  outline.entries_ = tasks;
  if (keepingShown && (shownCount <= kShownAlwaysKept || shownCount * kTasksPerShown <= tasks)) {
    outline.shown_.push_back({ShownTask{view, 0, figures}});
    for (Run& run : runs) outline.shown_.push_back(std::move(run.read.shown));
    outline.entriesKept_ = true;
    outline.entries_ = shownCount;
    outline.marks_ = std::vector<bool>();
    outline.kept_ = {};
  }
  return outline;
}

OutlineFigures::Iterator OutlineFigures::begin() const { return Iterator(*this); }

OutlineFigures::Iterator::Iterator(const OutlineFigures& outline) : outline_(outline) {
  reader_.emplace(outline, 0);
  moveToNext();
}

OutlineFigures::Iterator& OutlineFigures::Iterator::operator++() {
  moveToNext();
  return *this;
}

void OutlineFigures::Iterator::moveToNext() {
  for (;;) {
    if (const ShownTask* task = reader_->next()) {
      entry_ = {task->task.handle(), task->level, task->figures};
      return;
    }
    if (++part_ == outline_.partCount()) {
      done_ = true;
      return;
    }
    reader_.emplace(outline_, part_);
  }
}

OutlineFigures::PartReader::PartReader(const OutlineFigures& outline, size_t part) : outline_(outline) {
  if (outline.entriesKept_) {
    shown_ = &outline.shown_[part];
    nextShown_ = shown_->cbegin();
    return;
  }
  if (part == 0) {
    topToCome_ = true;
    return;
  }
  run_ = &outline.runs_[part - 1];
  nextSubTask_ = run_->firstSubTask;
  nextTask_ = run_->firstTask;
  nextKept_ = outline.kept_[run_->keptSequence].cbegin() + static_cast<ptrdiff_t>(run_->firstKept);
  valuesByLevel_.push_back({outline.topFigures_.importance, outline.topFigures_.hoursNeeded});
}

const ShownTask* OutlineFigures::PartReader::next() {
  if (shown_ != nullptr) return nextShown_ == shown_->cend() ? nullptr : &*nextShown_++;
  if (topToCome_) {
    topToCome_ = false;
    entry_ = {XmlElementView(outline_.top_), 0, outline_.topFigures_};
    return &entry_;
  }
  if (run_ == nullptr) return nullptr;
  while (!cursor_ || !cursor_->advance()) {
    if (nextSubTask_ == run_->firstSubTask + run_->subTasks) {
      checkAllTaken();
      run_ = nullptr;
      return nullptr;
    }
    cursor_.emplace(outline_.subTasks_[nextSubTask_++]);
  }
  return readTask();
}

// The next value kept; a task's values all stand in the sequence of its
// run.
const KeptValue& OutlineFigures::PartReader::takeKept() {
  if (nextKept_ == outline_.kept_[run_->keptSequence].cend())
    throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
  return *nextKept_++;
}

void OutlineFigures::PartReader::checkAllTaken() const {
  if (nextTask_ != run_->firstTask + run_->tasks || nextKept_ != outline_.kept_[run_->keptSequence].cend())
    throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
}

// The own values read by the function that the first reading used, and
// what it kept.
const ShownTask* OutlineFigures::PartReader::readTask() {
  if (nextTask_ == run_->firstTask + run_->tasks)
    throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
  const XmlElementView& task = cursor_->task();
  const size_t depth = cursor_->level();
  valuesByLevel_.resize(depth + 1);
  const TaskDefaults values = ReadOwnValues(attributes_.read(task), valuesByLevel_.back());
  TaskFigures figures;
  figures.importance = values.importance;
  figures.hoursNeeded = values.hoursNeeded;
  const bool completed = outline_.marks_[2 * nextTask_];
  const bool hasSubTasks = outline_.marks_[2 * nextTask_ + 1];
  ++nextTask_;
  if (completed) figures.completedOn = wxDateTime(wxLongLong(takeKept().instant));
  if (hasSubTasks) {
    figures.subHoursSpent = takeKept().hours;
    figures.subHoursRemaining = takeKept().hours;
  }
  valuesByLevel_.push_back(values);
  entry_ = {task, static_cast<uint32_t>(depth + 1), figures};
  return &entry_;
}

}  // namespace varnolt::analysis
