#include "analysis/task_figures.h"

#include "analysis/completion_stamp.h"
#include "analysis/decimal_number.h"
#include "analysis/fatal_message.h"
#include "analysis/task_tree.h"

namespace {

wxDateTime ReadCompletion(const char* stamp) {
  if (stamp == nullptr) return wxDefaultDateTime;
  wxDateTime completedOn;
  if (!ReadCompletionStamp(stamp, completedOn)) throw FatalMessage{"Can't parse completion date, terminating"};
  return completedOn;
}

void ReadOwnValues(const XmlElement& task, TaskFigures& own) {
  if (const char* effort = task.valueOf("effort")) {
    const double value = ReadDecimal(effort);
    own.hoursNeeded = value + value;
  }
  if (const char* importance = task.valueOf("importance")) own.importance = ReadDecimal(importance);
  own.completedOn = ReadCompletion(task.valueOf("completed"));
}

}  // namespace

std::deque<OutlineEntry> ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults) {
  std::deque<OutlineEntry> entries;
  std::deque<size_t> open;  // the tasks entered and not yet left, outermost first
  VisitTaskTree(
      top,
      [&](const XmlElement& task, size_t level) {
        TaskFigures own;
        if (open.empty()) {
          own.importance = defaults.importance;
          own.hoursNeeded = defaults.hoursNeeded;
        } else {
          const TaskFigures& parent = entries[open.back()].figures;
          own.importance = parent.importance;
          own.hoursNeeded = parent.hoursNeeded;
        }
        ReadOwnValues(task, own);
        open.push_back(entries.size());
        entries.push_back({task, static_cast<uint32_t>(level), own});
      },
      [&]() {
        const TaskFigures& done = entries[open.back()].figures;
        open.pop_back();
        if (open.empty()) return;
        // The sub-task's own sums go in before its own hours: another order
        // would round the doubles differently.
        TaskFigures& parent = entries[open.back()].figures;
        parent.subHoursSpent += done.subHoursSpent;
        parent.subHoursRemaining += done.subHoursRemaining;
        (done.completedOn.IsValid() ? parent.subHoursSpent : parent.subHoursRemaining) += done.hoursNeeded;
      });
  return entries;
}
