#include "analysis/task_figures.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include "base/cpus_here.h"
#include "base/fatal_message.h"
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
  std::exception_ptr failure;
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
// `threads` - 1 more. A failure of a run is kept with it.
void ReadRuns(std::vector<Run>& runs, const std::vector<XmlElementView>& subTasks, const TaskDefaults& inherited,
              const TaskFilter& filter, size_t threads) {
  std::mutex dependencyLock;
  std::atomic<size_t> next{0};
  const auto readRuns = [&]() {
    LocalTimeConverter converter(runs.size() > 1 ? &dependencyLock : nullptr);
    for (size_t index = next++; index < runs.size(); index = next++) {
      Run& run = runs[index];
      try {
        ReadSubTrees(subTasks.data() + run.first, run.count, 1, inherited, filter, converter, run.read);
      } catch (...) {
        run.failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < std::min(threads, runs.size()); ++i) {
    try {
      helpers.emplace_back(readRuns);
    } catch (const std::exception&) {
      // No thread to be had, or no memory for one: the runs are read here.
      break;
    }
  }
  readRuns();
  for (std::thread& helper : helpers) helper.join();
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
  return ComputeTaskFigures(top, defaults, shown, std::min<size_t>(CpusHere(), 4));
}

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults, const TaskFilter& shown,
                                  size_t threads) {
  OutlineFigures outline(top, defaults);
  std::deque<KeptValue>& kept = outline.kept_.emplace_back();
  const XmlElementView view(top);
  LocalTimeConverter converter;
  TaskAttributeReader reader;
  const TaskAttributes attributes = reader.read(view);
  TaskFigures figures;
  figures.completedOn = ReadCompletion(attributes.completed, converter);
  const TaskDefaults values = ReadOwnValues(attributes, defaults);
  figures.importance = values.importance;
  figures.hoursNeeded = values.hoursNeeded;
  const bool completed = figures.completedOn.IsValid();
  outline.marks_ = {completed, false};
  if (completed) kept.emplace_back().instant = figures.completedOn.GetValue().GetValue();

  const std::vector<XmlElementView> subTasks = SubTasksOf(view);
  double* spent = nullptr;
  double* remaining = nullptr;
  if (!subTasks.empty()) {
    outline.marks_[1] = true;
    spent = &kept.emplace_back(KeptValue{}).hours;
    remaining = &kept.emplace_back(KeptValue{}).hours;
    *spent = 0;
    *remaining = 0;
  }
  // Without a filter every task is shown: their entries could not be few.
  std::vector<Run> runs = RunsOf(subTasks.size(), threads, {&outline.marks_, &kept, !shown.showsEveryTask()});
  ReadRuns(runs, subTasks, values, shown, threads);
  for (const Run& run : runs) {
    if (run.failure) std::rethrow_exception(run.failure);
  }

  bool keepingShown = !shown.showsEveryTask();
  size_t shownCount = 1;
  for (Run& run : runs) {
    // The marks of the runs after the first follow on; their values stay
    // where their thread put them, copied nowhere.
    if (run.read.marks != &outline.marks_) {
      outline.marks_.insert(outline.marks_.end(), run.marks.begin(), run.marks.end());
      run.marks = std::vector<bool>();
      outline.kept_.push_back(std::move(run.kept));
    }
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
  if (keepingShown && (shownCount <= kShownAlwaysKept || shownCount * kTasksPerShown <= tasks)) {
    outline.shown_.push_back({ShownTask{view, 0, figures}});
    for (Run& run : runs) outline.shown_.push_back(std::move(run.read.shown));
    outline.entriesKept_ = true;
    outline.marks_ = std::vector<bool>();
    outline.kept_ = {};
  }
  return outline;
}

OutlineFigures::Iterator OutlineFigures::begin() const { return Iterator(*this); }

OutlineFigures::Iterator::Iterator(const OutlineFigures& outline)
    : outline_(outline), cursor_(outline.top_), valuesByLevel_{outline.defaults_} {
  if (outline.entriesKept_) {
    takeShown();
    return;
  }
  nextKept_ = outline.kept_.front().cbegin();
  cursor_.advance();
  readEntry();
}

OutlineFigures::Iterator& OutlineFigures::Iterator::operator++() {
  if (outline_.entriesKept_) {
    done_ = !takeShown();
  } else if (cursor_.advance()) {
    readEntry();
  } else {
    checkAllTaken();
    done_ = true;
  }
  return *this;
}

// The next task kept whole, from the next run's once one's are all taken,
// with a handle made here.
bool OutlineFigures::Iterator::takeShown() {
  while (nextShown_ == outline_.shown_[shownRun_].size()) {
    if (shownRun_ + 1 == outline_.shown_.size()) return false;
    ++shownRun_;
    nextShown_ = 0;
  }
  const ShownTask& shown = outline_.shown_[shownRun_][nextShown_++];
  entry_ = {shown.task.handle(), shown.level, shown.figures};
  return true;
}

// The next value kept, from the next run's once one's are all taken: a
// task's values all stand in the run of its sub-tree.
const KeptValue& OutlineFigures::Iterator::takeKept() {
  while (nextKept_ == outline_.kept_[keptRun_].cend()) {
    if (keptRun_ + 1 == outline_.kept_.size())
      throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
    nextKept_ = outline_.kept_[++keptRun_].cbegin();
  }
  return *nextKept_++;
}

void OutlineFigures::Iterator::checkAllTaken() const {
  bool allTaken = 2 * nextTask_ == outline_.marks_.size() && nextKept_ == outline_.kept_[keptRun_].cend();
  for (size_t run = keptRun_ + 1; run < outline_.kept_.size(); ++run) allTaken = allTaken && outline_.kept_[run].empty();
  if (!allTaken) throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
}

// The own values read by the function that the first reading used, and
// what it kept.
void OutlineFigures::Iterator::readEntry() {
  if (2 * nextTask_ == outline_.marks_.size())
    throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
  const XmlElement& task = cursor_.task();
  const size_t level = cursor_.level();
  valuesByLevel_.resize(level + 1);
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
  entry_ = {task, static_cast<uint32_t>(level), figures};
}

}  // namespace varnolt::analysis
