#include "analysis/task_figures.h"

#include "analysis/completion_stamp.h"
#include "analysis/decimal_number.h"
#include "analysis/fatal_message.h"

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
// in place, where the second reading finds them; a task without sub-tasks
// has none.
struct OpenTask {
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
        const double inherited = open.empty() ? defaults.hoursNeeded : open.back().hoursNeeded;
        const bool completed = ReadCompletion(task.valueOf("completed")).IsValid();
        SubTaskSums* sums = HasSubTask(task) ? &outline.sums_.emplace_back() : nullptr;
        open.push_back({ReadHoursNeeded(task, inherited), completed, sums});
      },
      [&]() {
        const OpenTask done = open.back();
        open.pop_back();
        if (open.empty()) return;
        // The sub-task's own sums go in before its own hours: another order
        // would round the doubles differently.
        SubTaskSums& parent = *open.back().sums;
        if (done.sums != nullptr) {
          parent.hoursSpent += done.sums->hoursSpent;
          parent.hoursRemaining += done.sums->hoursRemaining;
        }
        (done.completed ? parent.hoursSpent : parent.hoursRemaining) += done.hoursNeeded;
      });
  return outline;
}

OutlineFigures::Iterator OutlineFigures::begin() const { return Iterator(top_, defaults_, sums_.cbegin()); }

OutlineFigures::Iterator::Iterator(const XmlElement& top, const TaskDefaults& defaults,
                                   std::deque<SubTaskSums>::const_iterator sums)
    : cursor_(top), defaultsByLevel_{defaults}, nextSums_(sums) {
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

// The same reading of a task's own values as the first one, which has read
// every time stamp already: none fails here.
void OutlineFigures::Iterator::readEntry() {
  const XmlElement& task = cursor_.task();
  const size_t level = cursor_.level();
  defaultsByLevel_.resize(level + 1);
  const TaskDefaults& inherited = defaultsByLevel_.back();
  TaskFigures figures;
  figures.importance = ReadImportance(task, inherited.importance);
  figures.hoursNeeded = ReadHoursNeeded(task, inherited.hoursNeeded);
  figures.completedOn = ReadCompletion(task.valueOf("completed"));
  if (HasSubTask(task)) {
    figures.subHoursSpent = nextSums_->hoursSpent;
    figures.subHoursRemaining = nextSums_->hoursRemaining;
    ++nextSums_;
  }
  defaultsByLevel_.push_back({figures.importance, figures.hoursNeeded});
  entry_ = {task, static_cast<uint32_t>(level), figures};
}
