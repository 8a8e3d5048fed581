#include "sub_tree_reading.h"

#include <algorithm>

#include "analysis/task_tree.h"
#include "base/fatal_message.h"
#include "completion_stamp.h"

namespace varnolt::analysis {

using xml::XmlElementView;

namespace {

constexpr size_t kNoEntry = SIZE_MAX;

// A task's own completion: invalid when it has no time stamp.
wxDateTime ReadCompletion(const char* stamp, LocalTimeConverter& converter) {
  if (stamp == nullptr) return wxDefaultDateTime;
  wxDateTime completedOn;
  if (!ReadCompletionStamp(stamp, converter, completedOn)) throw FatalMessage{"Can't parse completion date, terminating"};
  return completedOn;
}

// A task entered and not yet left. One is open for each level of the
// task being read, and a deep chain of tasks holds many, twice over while
// their vector moves to a larger room: what the marks tell (whether it is
// completed) is not kept again, and what only some readings need is kept
// beside, for the open tasks that have it (OpenKept, the summary's rows).
struct OpenTask {
  size_t number;  // in the marks' order
  TaskDefaults values;
  TaskSums sums;
};

// An open task as the keeping of the tasks shown sees it, while it goes on:
// its element, its entry among the tasks shown and among those kept above
// them.
struct OpenKept {
  XmlElementView task;
  size_t shown;     // of the tasks shown, or kNoEntry
  size_t ancestor;  // of the tasks kept above the tasks shown, or kNoEntry
};

// One run's reading, task by task in pre-order.
class RunReading {
 public:
  RunReading(uint32_t level, const TaskDefaults& inherited, const TaskFilter& filter, ZoneReader& zone,
             SubTreesRead& into)
      : level_(level), inherited_(inherited), filter_(filter), everyTaskShown_(filter.showsEveryTask()), zone_(zone),
        into_(into) {}

  void enter(const XmlElementView& task, size_t depth) {
    TaskDefaults parentValues = inherited_;
    if (!open_.empty()) {
      open_.back().sums.keep(open_.back().number, *into_.marks, *into_.kept);
      parentValues = open_.back().values;
    }
    const OwnFigures own = ReadOwnFigures(reader_, task, parentValues, zone_.converter);
    const auto taskLevel = static_cast<uint32_t>(level_ + depth);
    const bool completed = own.completedOn.IsValid();
    const size_t number = into_.marks->size() / 2;
    ++tasksRead_;
    size_t shown = kNoEntry;
    if (everyTaskShown_ || filter_.shows(taskLevel, own.completedOn)) shown = noteShown(task, taskLevel, own, number);
    size_t row = openRows_.empty() ? kNoRow : openRows_.back();
    if (hasRow(taskLevel)) {
      row = addSummaryRow(task, taskLevel, own, row);
      openRows_.push_back(row);
    }
    if (open_.empty()) subTreeWork_ = kNoRow;
    if (into_.summary != nullptr) countDone(own, row);
    if (taskLevel == 1) rowPace_ = hasRow(taskLevel) && into_.pace != nullptr ? addRowPace(row) : kNoEntry;
    if (completed && rowPace_ != kNoEntry)
      into_.pace->note(own.completedOn, own.values.hoursNeeded, into_.summaryRows.paces[rowPace_].found);
    open_.push_back({number, own.values, TaskSums{}});
    into_.deepest = std::max(into_.deepest, open_.size());
    if (into_.keepingShown) openKept_.push_back({task, shown, kNoEntry});
    into_.marks->push_back(completed);
    into_.marks->push_back(false);
    if (completed) into_.kept->emplace_back().instant = own.completedOn.GetValue().GetValue();
    if (completed && into_.pace != nullptr) into_.pace->note(own.completedOn, own.values.hoursNeeded, into_.paceFound);
  }

  void leave() {
    const OpenTask done = open_.back();
    open_.pop_back();
    size_t shown = kNoEntry;
    if (into_.keepingShown) {
      shown = openKept_.back().shown;
      openKept_.pop_back();
    }
    const bool completed = (*into_.marks)[2 * done.number];
    const bool hasSums = done.sums.spent != nullptr;
    const SubTaskOutcome outcome{completed, done.values.hoursNeeded, hasSums, hasSums ? *done.sums.spent : 0,
                                 hasSums ? *done.sums.remaining : 0};
    if (shown != kNoEntry && hasSums) {
      TaskFigures& figures = into_.shown[shown].figures;
      figures.subHoursSpent = outcome.spent;
      figures.subHoursRemaining = outcome.remaining;
    }
    if (hasRow(static_cast<uint32_t>(level_ + open_.size()))) {
      const size_t row = openRows_.back();
      openRows_.pop_back();
      TaskFigures& figures = into_.summaryRows.rows[row].figures;
      figures.subHoursSpent = outcome.spent;
      figures.subHoursRemaining = outcome.remaining;
    }
    if (open_.empty()) return into_.outcomes.push_back(outcome);
    open_.back().sums.add(outcome);
  }

 private:
  // A task that the filter shows: its period for a history, and its entry
  // while the tasks shown are kept; the number of that entry, or kNoEntry.
  size_t noteShown(const XmlElementView& task, uint32_t taskLevel, const OwnFigures& own, size_t number) {
    into_.lastShownLevel = taskLevel;
    if (into_.history != nullptr && own.completedOn.IsValid())
      into_.periods.push_back({into_.history->periodOfDay(zone_.days.dayOf(own.completedOn)), own.values.hoursNeeded});
    if (!into_.keepingShown) return kNoEntry;
    const size_t keptCount = into_.shown.size() + into_.ancestors.size();
    if (keptCount >= into_.shownAlwaysKept && keptCount * kTasksPerShown > tasksRead_) {
      into_.keepingShown = false;
      into_.shown = std::deque<ShownTask>();
      into_.ancestors = std::deque<KeptAncestor>();
      openKept_ = std::vector<OpenKept>();
      return kNoEntry;
    }
    keepAncestors();
    TaskFigures figures;
    figures.completedOn = own.completedOn;
    figures.importance = own.values.importance;
    figures.hoursNeeded = own.values.hoursNeeded;
    const size_t parent = open_.empty() ? 0 : open_.back().number;  // the top is 0
    into_.shown.push_back({task, taskLevel, figures, number, parent, nullptr});
    return into_.shown.size() - 1;
  }

  // The tasks down to the summary's depth have rows of their own: the
  // outermost open tasks, as far as any has one.
  bool hasRow(uint32_t taskLevel) const { return into_.summary != nullptr && taskLevel <= into_.summary->depth; }

  size_t addSummaryRow(const XmlElementView& task, uint32_t taskLevel, const OwnFigures& own, size_t parent) {
    TaskFigures figures;
    figures.completedOn = own.completedOn;
    figures.importance = own.values.importance;
    figures.hoursNeeded = own.values.hoursNeeded;
    into_.summaryRows.rows.push_back({task, taskLevel, figures, DoneWork{}, parent});
    return into_.summaryRows.rows.size() - 1;
  }

  size_t addRowPace(size_t row) {
    into_.summaryRows.paces.push_back({row, PaceFindings{}});
    return into_.summaryRows.paces.size() - 1;
  }

  // A task that the summary counts goes into the row of its own or of its
  // nearest task above that has one: the rows are rolled up once all are
  // read.
  void countDone(const OwnFigures& own, size_t row) {
    const SummaryRequest& summary = *into_.summary;
    if (!summary.counts(own.completedOn)) return;
    if (row == kNoRow && subTreeWork_ == kNoRow) {
      subTreeWork_ = into_.summaryRows.intoTop.size();
      into_.summaryRows.intoTop.emplace_back();
    }
    DoneWork& work = row == kNoRow ? into_.summaryRows.intoTop[subTreeWork_] : into_.summaryRows.rows[row].done;
    if (summary.columns == HistoryUnit::None) return work.add(own.values.hoursNeeded);
    work.add(PeriodOfDay(summary.columns, zone_.days.dayOf(own.completedOn)), own.values.hoursNeeded);
  }

  // Keeps the open tasks that no task shown before kept: those entered
  // since, the deepest ones. Each is kept once, so that keeping them costs
  // a step for each task kept, however deep the tasks shown.
  void keepAncestors() {
    size_t first = openKept_.size();
    while (first > 0 && openKept_[first - 1].ancestor == kNoEntry) --first;
    for (size_t depth = first; depth < openKept_.size(); ++depth) {
      const size_t parent = depth == 0 ? kNoKeptAncestor : openKept_[depth - 1].ancestor;
      openKept_[depth].ancestor = into_.ancestors.size();
      into_.ancestors.push_back(
          {openKept_[depth].task, open_[depth].number, parent, static_cast<uint32_t>(level_ + depth)});
    }
  }

  const uint32_t level_;
  const TaskDefaults inherited_;
  const TaskFilter& filter_;
  const bool everyTaskShown_;
  ZoneReader& zone_;
  SubTreesRead& into_;
  std::vector<OpenTask> open_;      // outermost first
  std::vector<OpenKept> openKept_;  // one for each open task, while the tasks shown are kept
  std::vector<size_t> openRows_;    // the summary's rows of the open tasks that have one
  TaskAttributeReader reader_;
  size_t tasksRead_ = 0;
  // The work of the top's sub-tree being read, where it has no row: only
  // once a task of it counts.
  size_t subTreeWork_ = kNoRow;
  // The pace of the row one level below the top whose sub-tree is being
  // read, when it has a row and a forecast is asked for: set on entering
  // that level, so that the open tasks below it need nothing of their own.
  size_t rowPace_ = kNoEntry;
};

}  // namespace

void TaskSums::keep(size_t number, std::vector<bool>& marks, std::deque<KeptValue>& kept) {
  if (spent != nullptr) return;
  marks[2 * number + 1] = true;
  spent = &kept.emplace_back(KeptValue{}).hours;
  remaining = &kept.emplace_back(KeptValue{}).hours;
  *spent = 0;
  *remaining = 0;
}

// The sub-task's own sums go in before its own hours: another order would
// round the doubles differently. A sub-task without sub-tasks has sums of
// 0, whose addition would change nothing.
void TaskSums::add(const SubTaskOutcome& sub) {
  if (sub.hasSums) {
    *spent += sub.spent;
    *remaining += sub.remaining;
  }
  *(sub.completed ? spent : remaining) += sub.hoursNeeded;
}

OwnFigures ReadOwnFigures(TaskAttributeReader& reader, const XmlElementView& task, const TaskDefaults& inherited,
                          LocalTimeConverter& converter) {
  const TaskAttributes attributes = reader.read(task);
  return {ReadCompletion(attributes.completed, converter), ReadOwnValues(attributes, inherited)};
}

void ReadSubTrees(const XmlElementView* tops, size_t count, uint32_t level, const TaskDefaults& inherited,
                  const TaskFilter& filter, ZoneReader& zone, SubTreesRead& into) {
  RunReading reading(level, inherited, filter, zone, into);
  const auto enter = [&](const XmlElementView& task, size_t depth) { reading.enter(task, depth); };
  const auto leave = [&]() { reading.leave(); };
  for (size_t i = 0; i < count; ++i) VisitTaskTree(tops[i], enter, leave);
}

}  // namespace varnolt::analysis
