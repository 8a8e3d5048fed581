#include "analysis/task_figures.h"

#include "base/fatal_message.h"
#include "completion_stamp.h"
#include "decimal_number.h"

namespace varnolt::analysis {

using xml::XmlElement;

namespace {

wxDateTime ReadCompletion(const char* stamp) {
  if (stamp == nullptr) return wxDefaultDateTime;
  wxDateTime completedOn;
  if (!ReadCompletionStamp(stamp, completedOn)) throw FatalMessage{"Can't parse completion date, terminating"};
  return completedOn;
}

double ReadHoursNeeded(const XmlElement& task, double inherited) {
  const char* effort = task.valueOf("effort");
  if (effort == nullptr) return inherited;
  const double value = ReadDecimal(effort);
  return value + value;
}

double ReadImportance(const XmlElement& task, double inherited) {
  const char* importance = task.valueOf("importance");
  return importance != nullptr ? ReadDecimal(importance) : inherited;
}

// A task entered and not yet left by the first reading. Its sums are kept
// in place, where the second reading finds them, from its first sub-task on.
struct OpenTask {
  size_t number;  // in pre-order
  double hoursNeeded;
  bool completed;
  SubTaskSums* sums;
};

}  // namespace

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults) {
  OutlineFigures outline(top, defaults);
  std::deque<OpenTask> open;  // outermost first
  VisitTaskTree(
      top,
      [&](const XmlElement& task, size_t) {
        double inherited = defaults.hoursNeeded;
        if (!open.empty()) {
          OpenTask& parent = open.back();
          inherited = parent.hoursNeeded;
          // Each task's sums take their place when its first sub-task comes,
          // before those of any task that comes later: in pre-order.
          if (parent.sums == nullptr) {
            parent.sums = &outline.sums_.emplace_back();
            outline.hasSubTasks_[parent.number] = true;
          }
        }
        const wxDateTime completedOn = ReadCompletion(task.valueOf("completed"));
        const bool completed = completedOn.IsValid();
        if (completed) outline.completions_.push_back(completedOn);
        open.push_back({outline.completed_.size(), ReadHoursNeeded(task, inherited), completed, nullptr});
        outline.completed_.push_back(completed);
        outline.hasSubTasks_.push_back(false);
      },
      [&]() {
        const OpenTask done = open.back();
        open.pop_back();
        if (open.empty()) return;
        // The sub-task's own sums go in before its own hours: another order
        // would round the doubles differently. A task without sub-tasks has
        // sums of 0, whose addition would change nothing.
        SubTaskSums& parent = *open.back().sums;
        if (done.sums != nullptr) {
          parent.hoursSpent += done.sums->hoursSpent;
          parent.hoursRemaining += done.sums->hoursRemaining;
        }
        (done.completed ? parent.hoursSpent : parent.hoursRemaining) += done.hoursNeeded;
      });
  return outline;
}

OutlineFigures::Iterator OutlineFigures::begin() const { return Iterator(*this); }

OutlineFigures::Iterator::Iterator(const OutlineFigures& outline)
    : outline_(outline),
      cursor_(outline.top_),
      defaultsByLevel_{outline.defaults_},
      nextSums_(outline.sums_.cbegin()),
      nextCompletion_(outline.completions_.cbegin()) {
  cursor_.advance();
  readEntry();
}

OutlineFigures::Iterator& OutlineFigures::Iterator::operator++() {
  if (cursor_.advance()) {
    readEntry();
  } else {
    done_ = true;
  }
  return *this;
}

// The own values read as the first reading read them, and what it kept.
void OutlineFigures::Iterator::readEntry() {
  const XmlElement& task = cursor_.task();
  const size_t level = cursor_.level();
  defaultsByLevel_.resize(level + 1);
  const TaskDefaults& inherited = defaultsByLevel_.back();
  TaskFigures figures;
  figures.importance = ReadImportance(task, inherited.importance);
  figures.hoursNeeded = ReadHoursNeeded(task, inherited.hoursNeeded);
  if (outline_.completed_[nextTask_]) figures.completedOn = *nextCompletion_++;
  if (outline_.hasSubTasks_[nextTask_]) {
    figures.subHoursSpent = nextSums_->hoursSpent;
    figures.subHoursRemaining = nextSums_->hoursRemaining;
    ++nextSums_;
  }
  ++nextTask_;
  defaultsByLevel_.push_back({figures.importance, figures.hoursNeeded});
  entry_ = {task, static_cast<uint32_t>(level), figures};
}

}  // namespace varnolt::analysis
