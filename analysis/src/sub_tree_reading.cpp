#include "sub_tree_reading.h"

#include "analysis/task_attributes.h"
#include "analysis/task_tree.h"
#include "base/fatal_message.h"
#include "completion_stamp.h"

namespace varnolt::analysis {

using xml::XmlElementView;

namespace {

constexpr size_t kNoEntry = SIZE_MAX;

// A run keeps its tasks shown while they are at most one in 3 of those it
// read, a bound a little above that of the whole outline, so that a run
// denser than the others does not end the keeping for all.
constexpr size_t kTasksPerShown = 3;

// A task entered and not yet left. Its sums are kept in place, where the
// second reading finds them, from its first sub-task on.
struct OpenTask {
  size_t number;  // in the marks' order
  TaskDefaults values;
  bool completed;
  double* spent;  // nullptr until its first sub-task comes
  double* remaining;
  size_t shown;  // of the tasks shown, or kNoEntry
};

void MarkTask(std::vector<bool>& marks, bool completed) {
  marks.push_back(completed);
  marks.push_back(false);
}

// Each task's sums take their place when its first sub-task comes, ahead of
// the values of any task that comes later: in pre-order.
void KeepSums(OpenTask& task, std::vector<bool>& marks, std::deque<KeptValue>& kept) {
  if (task.spent != nullptr) return;
  marks[2 * task.number + 1] = true;
  task.spent = &kept.emplace_back(KeptValue{}).hours;
  task.remaining = &kept.emplace_back(KeptValue{}).hours;
  *task.spent = 0;
  *task.remaining = 0;
}

}  // namespace

wxDateTime ReadCompletion(const char* stamp, LocalTimeConverter& converter) {
  if (stamp == nullptr) return wxDefaultDateTime;
  wxDateTime completedOn;
  if (!ReadCompletionStamp(stamp, converter, completedOn)) throw FatalMessage{"Can't parse completion date, terminating"};
  return completedOn;
}

void ReadSubTrees(const XmlElementView* tops, size_t count, uint32_t level, const TaskDefaults& inherited,
                  const TaskFilter& filter, LocalTimeConverter& converter, SubTreesRead& into) {
  std::vector<bool>& marks = *into.marks;
  std::deque<KeptValue>& kept = *into.kept;
  std::vector<OpenTask> open;  // outermost first
  TaskAttributeReader reader;
  size_t tasksRead = 0;
  const bool everyTaskShown = filter.showsEveryTask();
  const auto enter = [&](const XmlElementView& task, size_t depth) {
    TaskDefaults parentValues = inherited;
    if (!open.empty()) {
      KeepSums(open.back(), marks, kept);
      parentValues = open.back().values;
    }
    const TaskAttributes attributes = reader.read(task);
    const wxDateTime completedOn = ReadCompletion(attributes.completed, converter);
    const bool completed = completedOn.IsValid();
    const TaskDefaults values = ReadOwnValues(attributes, parentValues);
    const auto taskLevel = static_cast<uint32_t>(level + depth);
    size_t shown = kNoEntry;
    ++tasksRead;
    const bool taskShown = everyTaskShown || filter.shows(taskLevel, completedOn);
    if (taskShown) into.lastShownLevel = taskLevel;
    if (into.keepingShown && taskShown) {
      if (into.shown.size() >= into.shownAlwaysKept && into.shown.size() * kTasksPerShown > tasksRead) {
        into.keepingShown = false;
        into.shown = std::deque<ShownTask>();
      } else {
        shown = into.shown.size();
        TaskFigures figures;
        figures.completedOn = completedOn;
        figures.importance = values.importance;
        figures.hoursNeeded = values.hoursNeeded;
        into.shown.push_back({task, taskLevel, figures});
      }
    }
    open.push_back({marks.size() / 2, values, completed, nullptr, nullptr, shown});
    MarkTask(marks, completed);
    if (completed) kept.emplace_back().instant = completedOn.GetValue().GetValue();
  };
  const auto leave = [&]() {
    const OpenTask done = open.back();
    open.pop_back();
    if (into.keepingShown && done.shown != kNoEntry && done.spent != nullptr) {
      TaskFigures& figures = into.shown[done.shown].figures;
      figures.subHoursSpent = *done.spent;
      figures.subHoursRemaining = *done.remaining;
    }
    if (open.empty()) {
      into.outcomes.push_back({done.completed, done.values.hoursNeeded, done.spent != nullptr,
                               done.spent != nullptr ? *done.spent : 0, done.remaining != nullptr ? *done.remaining : 0});
      return;
    }
    // The sub-task's own sums go in before its own hours: another order
    // would round the doubles differently. A task without sub-tasks has
    // sums of 0, whose addition would change nothing.
    OpenTask& parent = open.back();
    if (done.spent != nullptr) {
      *parent.spent += *done.spent;
      *parent.remaining += *done.remaining;
    }
    *(done.completed ? parent.spent : parent.remaining) += done.values.hoursNeeded;
  };
  for (size_t i = 0; i < count; ++i) VisitTaskTree(tops[i], enter, leave);
}

}  // namespace varnolt::analysis
