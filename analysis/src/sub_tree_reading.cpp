#include "sub_tree_reading.h"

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

// A task entered and not yet left.
struct OpenTask {
  size_t number;  // in the marks' order
  TaskDefaults values;
  bool completed;
  TaskSums sums;
  size_t shown;  // of the tasks shown, or kNoEntry
};

// One run's reading, task by task in pre-order.
class RunReading {
 public:
  RunReading(uint32_t level, const TaskDefaults& inherited, const TaskFilter& filter, LocalTimeConverter& converter,
             SubTreesRead& into)
      : level_(level), inherited_(inherited), filter_(filter), everyTaskShown_(filter.showsEveryTask()),
        converter_(converter), into_(into) {}

  void enter(const XmlElementView& task, size_t depth) {
    TaskDefaults parentValues = inherited_;
    if (!open_.empty()) {
      open_.back().sums.keep(open_.back().number, *into_.marks, *into_.kept);
      parentValues = open_.back().values;
    }
    const OwnFigures own = ReadOwnFigures(reader_, task, parentValues, converter_);
    const auto taskLevel = static_cast<uint32_t>(level_ + depth);
    const bool completed = own.completedOn.IsValid();
    ++tasksRead_;
    size_t shown = kNoEntry;
    if (everyTaskShown_ || filter_.shows(taskLevel, own.completedOn)) shown = noteShown(task, taskLevel, own);
    open_.push_back({into_.marks->size() / 2, own.values, completed, TaskSums{}, shown});
    into_.marks->push_back(completed);
    into_.marks->push_back(false);
    if (completed) into_.kept->emplace_back().instant = own.completedOn.GetValue().GetValue();
    if (completed && into_.pace != nullptr) into_.pace->note(own.completedOn, own.values.hoursNeeded, into_.paceFound);
  }

  void leave() {
    const OpenTask done = open_.back();
    open_.pop_back();
    const bool hasSums = done.sums.spent != nullptr;
    const SubTaskOutcome outcome{done.completed, done.values.hoursNeeded, hasSums, hasSums ? *done.sums.spent : 0,
                                 hasSums ? *done.sums.remaining : 0};
    if (into_.keepingShown && done.shown != kNoEntry && hasSums) {
      TaskFigures& figures = into_.shown[done.shown].figures;
      figures.subHoursSpent = outcome.spent;
      figures.subHoursRemaining = outcome.remaining;
    }
    if (open_.empty()) return into_.outcomes.push_back(outcome);
    open_.back().sums.add(outcome);
  }

 private:
  // A task that the filter shows: its period for a history, and its entry
  // while the tasks shown are kept; the number of that entry, or kNoEntry.
  size_t noteShown(const XmlElementView& task, uint32_t taskLevel, const OwnFigures& own) {
    into_.lastShownLevel = taskLevel;
    if (into_.history != nullptr && own.completedOn.IsValid())
      into_.periods.push_back({into_.history->periodOf(own.completedOn), own.values.hoursNeeded});
    if (!into_.keepingShown) return kNoEntry;
    if (into_.shown.size() >= into_.shownAlwaysKept && into_.shown.size() * kTasksPerShown > tasksRead_) {
      into_.keepingShown = false;
      into_.shown = std::deque<ShownTask>();
      return kNoEntry;
    }
    TaskFigures figures;
    figures.completedOn = own.completedOn;
    figures.importance = own.values.importance;
    figures.hoursNeeded = own.values.hoursNeeded;
    into_.shown.push_back({task, taskLevel, figures});
    return into_.shown.size() - 1;
  }

  const uint32_t level_;
  const TaskDefaults inherited_;
  const TaskFilter& filter_;
  const bool everyTaskShown_;
  LocalTimeConverter& converter_;
  SubTreesRead& into_;
  std::vector<OpenTask> open_;  // outermost first
  TaskAttributeReader reader_;
  size_t tasksRead_ = 0;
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
                  const TaskFilter& filter, LocalTimeConverter& converter, SubTreesRead& into) {
  RunReading reading(level, inherited, filter, converter, into);
  const auto enter = [&](const XmlElementView& task, size_t depth) { reading.enter(task, depth); };
  const auto leave = [&]() { reading.leave(); };
  for (size_t i = 0; i < count; ++i) VisitTaskTree(tops[i], enter, leave);
}

}  // namespace varnolt::analysis
