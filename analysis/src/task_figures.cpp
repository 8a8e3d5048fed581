#include "analysis/task_figures.h"

#include <algorithm>
#include <cstdint>

#include "base/cpus_here.h"
#include "base/fatal_message.h"
#include "base/run_parts.h"
#include "decimal_number.h"
#include "analysis/summary_table.h"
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
// The tasks shown over all runs are kept while they are few beside the
// tasks (kTasksPerShown), from kShownAlwaysKept on.
constexpr size_t kShownAlwaysKept = 1024;

using FirstReading = OutlineFigures::FirstReading;

std::vector<XmlElementView> SubTasksOf(const XmlElementView& task) {
  std::vector<XmlElementView> subTasks;
  for (int32_t index = 0; index < task.childCount(); ++index) {
    if (IsSubTaskName(task.childTagName(index))) subTasks.push_back(task.childAt(index));
  }
  return subTasks;
}

// Where the first run's reading goes, whether the tasks shown are kept, and
// whether the periods of those completed are wanted.
struct RunStorage {
  std::vector<bool>* marks;
  std::deque<KeptValue>* kept;
  bool keepingShown;
  const HistoryTally* history;
  const SummaryRequest* summary;
  const PaceTally* pace;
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
    run.read.history = storage.history;
    run.read.summary = storage.summary;
    run.read.pace = storage.pace;
  }
  return split;
}

// Reads every run, taking them in turn on this thread and on up to
// `threads` - 1 more, each thread with a converter of its own.
void ReadRuns(std::vector<Run>& runs, const std::vector<XmlElementView>& subTasks, const TaskDefaults& inherited,
              const TaskFilter& filter, ConverterPool& converters) {
  RunParts(runs.size(), converters.size(), [&](size_t index, size_t worker) {
    Run& run = runs[index];
    ReadSubTrees(subTasks.data() + run.first, run.count, 1, inherited, filter, converters[worker], run.read);
  });
}

// What the reading of the top itself gives: the first task of the first
// run's marks and values, summed by the rule of every other task.
struct TopReading {
  OwnFigures own;
  TaskSums sums;
  size_t topValues;  // of the first sequence of values, before the first run's own
};

TopReading ReadTop(const XmlElementView& view, const TaskDefaults& defaults, const TaskFilter& shown,
                   const ReadingTools& tools, FirstReading& read) {
  std::deque<KeptValue>& kept = read.kept.emplace_back();
  TaskAttributeReader reader;
  TopReading top{ReadOwnFigures(reader, view, defaults, tools.converters[0].converter), TaskSums{}, 0};
  const wxDateTime& completedOn = top.own.completedOn;
  const bool completed = completedOn.IsValid();
  read.marks = {completed, false};
  if (completed) kept.emplace_back().instant = completedOn.GetValue().GetValue();
  read.subTasks = SubTasksOf(view);
  if (!read.subTasks.empty()) top.sums.keep(0, read.marks, kept);
  top.topValues = kept.size();
  const bool topShown = shown.shows(0, completedOn);
  read.lastShown.push_back(topShown ? std::optional<uint32_t>(0) : std::nullopt);
  if (tools.history != nullptr && topShown && completed) tools.history->add(completedOn, top.own.values.hoursNeeded);
  if (tools.pace != nullptr && completed) {
    PaceFindings found;
    tools.pace->note(completedOn, top.own.values.hoursNeeded, found);
    tools.pace->takeIn(found);
  }
  return top;
}

// Takes in the runs in their order: their marks after the top's, their
// outcomes into the top's sums, their periods into the history, their
// completions into the pace.
void TakeRuns(std::vector<Run>& runs, TopReading& top, const ReadingTools& tools, FirstReading& read) {
  HistoryTally* history = tools.history;
  for (Run& run : runs) {
    const size_t firstTask = read.marks.size() / 2;
    // The marks of the runs after the first follow on; their values stay
    // where their thread put them, copied nowhere.
    if (run.read.marks != &read.marks) {
      read.marks.insert(read.marks.end(), run.marks.begin(), run.marks.end());
      read.runs.push_back(
          {run.first, run.count, firstTask, run.marks.size() / 2, read.kept.size(), 0, run.read.deepest});
      run.marks = std::vector<bool>();
      read.kept.push_back(std::move(run.kept));
    } else {
      read.runs.push_back({run.first, run.count, 1, firstTask - 1, 0, top.topValues, run.read.deepest});
    }
    read.lastShown.push_back(run.read.lastShownLevel);
    for (const SubTaskOutcome& outcome : run.read.outcomes) top.sums.add(outcome);
    if (tools.pace != nullptr) tools.pace->takeIn(run.read.paceFound);
    if (history == nullptr) continue;
    for (const PeriodHours& period : run.read.periods) history->addToPeriod(period.period, period.hours);
  }
}

// A fault of the program, never of the input.
[[noreturn]] void ThrowReadingsDisagree() {
  throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
}

TaskFigures FiguresOf(const TopReading& top) {
  TaskFigures figures;
  figures.completedOn = top.own.completedOn;
  figures.importance = top.own.values.importance;
  figures.hoursNeeded = top.own.values.hoursNeeded;
  if (top.sums.spent != nullptr) {
    figures.subHoursSpent = *top.sums.spent;
    figures.subHoursRemaining = *top.sums.remaining;
  }
  return figures;
}

// A run read on its own numbered its tasks from 0: in the outline they
// follow the tasks before the run, and its sub-trees' tops stay below the
// top, numbered 0.
void NumberInOutline(size_t firstTask, SubTreesRead& run) {
  for (ShownTask& task : run.shown) {
    task.number += firstTask;
    if (task.level > 1) task.parent += firstTask;
  }
  for (KeptAncestor& ancestor : run.ancestors) ancestor.number += firstTask;
}

// Keeps the entries of the tasks shown, the top always among them, in
// place of the marks and values, where the runs kept them all and they are
// few.
void KeepShownWhole(std::vector<Run>& runs, const XmlElementView& top, FirstReading& read) {
  size_t shownCount = 1;
  size_t keptCount = 1;
  for (const Run& run : runs) {
    if (!run.read.keepingShown) return;
    shownCount += run.read.shown.size();
    keptCount += run.read.shown.size() + run.read.ancestors.size();
  }
  if (keptCount > kShownAlwaysKept && keptCount * kTasksPerShown > read.tasks) return;
  read.shown.push_back({ShownTask{top, 0, read.topFigures, 0, 0, nullptr}});
  read.ancestors.emplace_back();
  for (size_t index = 0; index < runs.size(); ++index) {
    Run& run = runs[index];
    if (run.read.marks != &read.marks) NumberInOutline(read.runs[index].firstTask, run.read);
    read.shown.push_back(std::move(run.read.shown));
    read.ancestors.push_back(std::move(run.read.ancestors));
  }
  read.entriesKept = true;
  read.entries = shownCount;
  read.marks = std::vector<bool>();
  read.kept = {};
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
  return ComputeTaskFigures(top, defaults, shown, ThreadsPerStage());
}

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults, const TaskFilter& shown,
                                  size_t threads) {
  ConverterPool converters(std::max<size_t>(threads, 1));
  return ComputeTaskFigures(top, defaults, shown, ReadingTools{converters});
}

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults, const TaskFilter& shown,
                                  const ReadingTools& tools) {
  FirstReading read;
  read.top = top;
  read.filter = shown;
  const XmlElementView view(top);
  TopReading topReading = ReadTop(view, defaults, shown, tools, read);
  // Without a filter every task is shown: their entries could not be few.
  const bool keepingShown = tools.keepShown && !shown.showsEveryTask();
  const SummaryRequest* summary = tools.summary != nullptr ? &tools.summary->request() : nullptr;
  const RunStorage storage{&read.marks, &read.kept.front(), keepingShown, tools.history, summary, tools.pace};
  std::vector<Run> runs = RunsOf(read.subTasks.size(), tools.converters.size(), storage);
  ReadRuns(runs, read.subTasks, topReading.own.values, shown, tools.converters);
  TakeRuns(runs, topReading, tools, read);
  read.topFigures = FiguresOf(topReading);
  if (tools.summary != nullptr) {
    tools.summary->addTop(view, read.topFigures);
    for (Run& run : runs) tools.summary->addRun(std::move(run.read.summaryRows));
  }
  read.tasks = read.marks.size() / 2;
  read.entries = read.tasks;
  if (keepingShown) KeepShownWhole(runs, view, read);
  return OutlineFigures(std::move(read));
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
  // Every part after the first holds whole sub-trees of the top, which is
  // all their tasks have above them on entering.
  if (part > 0) {
    const size_t levels = outline.read_.runs[part - 1].deepest + 1;
    path_.reserve(levels);
    pathNumbers_.reserve(levels);
    path_.push_back(XmlElementView(outline.read_.top));
    pathNumbers_.push_back(0);
  }
  if (outline.read_.entriesKept) {
    shown_ = &outline.read_.shown[part];
    nextShown_ = shown_->cbegin();
    ancestors_ = &outline.read_.ancestors[part];
    return;
  }
  if (part == 0) {
    topToCome_ = true;
    return;
  }
  run_ = &outline.read_.runs[part - 1];
  nextSubTask_ = run_->firstSubTask;
  nextTask_ = run_->firstTask;
  nextKept_ = outline.read_.kept[run_->keptSequence].cbegin() + static_cast<ptrdiff_t>(run_->firstKept);
  valuesByLevel_.reserve(run_->deepest + 1);
  valuesByLevel_.push_back({outline.read_.topFigures.importance, outline.read_.topFigures.hoursNeeded});
}

const ShownTask* OutlineFigures::PartReader::next() {
  if (shown_ != nullptr) return nextShown_ == shown_->cend() ? nullptr : placeKept(*nextShown_++);
  if (topToCome_) {
    topToCome_ = false;
    entry_ = {XmlElementView(outline_.read_.top), 0, outline_.read_.topFigures, 0, 0, nullptr};
    path_.assign(1, entry_.task);
    pathNumbers_.assign(1, 0);
    return handOut();
  }
  if (run_ == nullptr) return nullptr;
  while (!cursor_ || !cursor_->advance()) {
    if (nextSubTask_ == run_->firstSubTask + run_->subTasks) {
      checkAllTaken();
      run_ = nullptr;
      return nullptr;
    }
    cursor_.emplace(outline_.read_.subTasks[nextSubTask_++]);
  }
  return readTask();
}

// The next value kept; a task's values all stand in the sequence of its
// run.
const KeptValue& OutlineFigures::PartReader::takeKept() {
  if (nextKept_ == outline_.read_.kept[run_->keptSequence].cend()) ThrowReadingsDisagree();
  return *nextKept_++;
}

void OutlineFigures::PartReader::checkAllTaken() const {
  const std::deque<KeptValue>& kept = outline_.read_.kept[run_->keptSequence];
  if (nextTask_ != run_->firstTask + run_->tasks || nextKept_ != kept.cend()) ThrowReadingsDisagree();
}

// The own values read by the function that the first reading used, and
// what it kept.
const ShownTask* OutlineFigures::PartReader::readTask() {
  if (nextTask_ == run_->firstTask + run_->tasks) ThrowReadingsDisagree();
  const XmlElementView& task = cursor_->task();
  const size_t depth = cursor_->level();
  valuesByLevel_.resize(depth + 1);
  const TaskDefaults values = ReadOwnValues(attributes_.read(task), valuesByLevel_.back());
  TaskFigures figures;
  figures.importance = values.importance;
  figures.hoursNeeded = values.hoursNeeded;
  const bool completed = outline_.read_.marks[2 * nextTask_];
  const bool hasSubTasks = outline_.read_.marks[2 * nextTask_ + 1];
  ++nextTask_;
  if (completed) figures.completedOn = wxDateTime(wxLongLong(takeKept().instant));
  if (hasSubTasks) {
    figures.subHoursSpent = takeKept().hours;
    figures.subHoursRemaining = takeKept().hours;
  }
  valuesByLevel_.push_back(values);
  const size_t level = depth + 1;
  path_.resize(level);
  pathNumbers_.resize(level);
  entry_ = {task, static_cast<uint32_t>(level), figures, nextTask_ - 1, pathNumbers_.back(), nullptr};
  path_.push_back(task);
  pathNumbers_.push_back(entry_.number);
  return handOut();
}

// A task kept whole, with its path: the part of it that the task before
// shares, then the tasks kept above it up from its parent to there.
const ShownTask* OutlineFigures::PartReader::placeKept(const ShownTask& kept) {
  entry_ = kept;
  const size_t level = kept.level;
  if (level == 0) {
    path_.assign(1, kept.task);
    pathNumbers_.assign(1, 0);
    return handOut();
  }
  if (path_.size() < level || pathNumbers_[level - 1] != kept.parent) {
    climbed_.clear();
    for (size_t index = keptAncestorNumbered(kept.parent); index != kNoKeptAncestor;) {
      const KeptAncestor& ancestor = (*ancestors_)[index];
      if (ancestor.level < path_.size() && pathNumbers_[ancestor.level] == ancestor.number) break;
      climbed_.push_back(index);
      index = ancestor.parent;
    }
    if (climbed_.empty()) ThrowReadingsDisagree();
    const size_t shared = (*ancestors_)[climbed_.back()].level;
    path_.resize(shared);
    pathNumbers_.resize(shared);
    for (auto index = climbed_.rbegin(); index != climbed_.rend(); ++index) {
      path_.push_back((*ancestors_)[*index].task);
      pathNumbers_.push_back((*ancestors_)[*index].number);
    }
  }
  if (path_.size() < level || pathNumbers_[level - 1] != kept.parent) ThrowReadingsDisagree();
  path_.resize(level);
  pathNumbers_.resize(level);
  path_.push_back(kept.task);
  pathNumbers_.push_back(kept.number);
  return handOut();
}

// The tasks kept above the tasks shown come in pre-order: by number.
size_t OutlineFigures::PartReader::keptAncestorNumbered(size_t number) const {
  const auto found = std::lower_bound(ancestors_->cbegin(), ancestors_->cend(), number,
                                      [](const KeptAncestor& ancestor, size_t n) { return ancestor.number < n; });
  if (found == ancestors_->cend() || found->number != number) ThrowReadingsDisagree();
  return static_cast<size_t>(found - ancestors_->cbegin());
}

// The entry with its path, numbered in the whole outline.
const ShownTask* OutlineFigures::PartReader::handOut() {
  entry_.number += outline_.read_.firstNumber;
  entry_.parent += outline_.read_.firstNumber;
  entry_.path = &path_;
  return &entry_;
}

}  // namespace varnolt::analysis
