#include "analysis/task_figures.h"

#include <cstdint>

#include "base/fatal_message.h"
#include "completion_stamp.h"
#include "decimal_number.h"

namespace varnolt::analysis {

using xml::XmlElement;

namespace {

wxDateTime ReadCompletion(const char* stamp, LocalTimeConverter& converter) {
  if (stamp == nullptr) return wxDefaultDateTime;
  wxDateTime completedOn;
  if (!ReadCompletionStamp(stamp, converter, completedOn)) throw FatalMessage{"Can't parse completion date, terminating"};
  return completedOn;
}

double ReadHoursNeeded(const char* effort, double inherited) {
  if (effort == nullptr) return inherited;
  const double value = ReadDecimal(effort);
  return value + value;
}

double ReadImportance(const char* importance, double inherited) {
  return importance != nullptr ? ReadDecimal(importance) : inherited;
}

// A task entered and not yet left by the first reading. Its sums are kept
// in place, where the second reading finds them, from its first sub-task on.
struct OpenTask {
  size_t number;  // in pre-order
  TaskDefaults values;
  bool completed;
  double* spent;  // nullptr until its first sub-task comes
  double* remaining;
  size_t entry;  // of the entries kept whole, or kNoEntry
};

constexpr size_t kNoEntry = SIZE_MAX;

// Entries are kept whole while they are no more than one task in
// kTasksPerEntry: an entry takes some 56 bytes, which so add at most 14 a
// task to the marks and values until the first reading is done. Measured
// on the generated outline of 200,000 tasks, a report of one period that
// shows 15 % of them took 12 % fewer instructions so.
constexpr size_t kTasksPerEntry = 4;
constexpr size_t kEntriesAlwaysKept = 1024;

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

TaskDefaults ReadOwnValues(const TaskAttributes& attributes, const TaskDefaults& inherited) {
  return {ReadImportance(attributes.importance, inherited.importance),
          ReadHoursNeeded(attributes.effort, inherited.hoursNeeded)};
}

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults) {
  return ComputeTaskFigures(top, defaults, TaskFilter{});
}

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults, const TaskFilter& shown) {
  OutlineFigures outline(top, defaults);
  // Every task is shown without a filter: its entries could not be few.
  bool keepingEntries = !shown.showsEveryTask();
  std::vector<OpenTask> open;  // outermost first
  LocalTimeConverter converter;
  TaskAttributeReader reader;
  VisitTaskTree(
      top,
      [&](const XmlElement& task, size_t level) {
        TaskDefaults inherited = defaults;
        if (!open.empty()) {
          KeepSums(open.back(), outline.marks_, outline.kept_);
          inherited = open.back().values;
        }
        const TaskAttributes attributes = reader.read(task);
        const wxDateTime completedOn = ReadCompletion(attributes.completed, converter);
        const bool completed = completedOn.IsValid();
        const size_t number = outline.marks_.size() / 2;
        const TaskDefaults values = ReadOwnValues(attributes, inherited);
        size_t entry = kNoEntry;
        if (keepingEntries && (level == 0 || shown.shows(static_cast<uint32_t>(level), completedOn))) {
          entry = outline.entries_.size();
          TaskFigures figures;
          figures.completedOn = completedOn;
          figures.importance = values.importance;
          figures.hoursNeeded = values.hoursNeeded;
          outline.entries_.push_back({task, static_cast<uint32_t>(level), figures});
          if (entry >= kEntriesAlwaysKept && entry * kTasksPerEntry > number) {
            keepingEntries = false;
            entry = kNoEntry;
            outline.entries_ = std::deque<OutlineEntry>();
          }
        }
        open.push_back({number, values, completed, nullptr, nullptr, entry});
        MarkTask(outline.marks_, completed);
        if (completed) outline.kept_.emplace_back().instant = completedOn.GetValue().GetValue();
      },
      [&]() {
        const OpenTask done = open.back();
        open.pop_back();
        if (keepingEntries && done.entry != kNoEntry && done.spent != nullptr) {
          TaskFigures& figures = outline.entries_[done.entry].figures;
          figures.subHoursSpent = *done.spent;
          figures.subHoursRemaining = *done.remaining;
        }
        if (open.empty()) return;
        // The sub-task's own sums go in before its own hours: another order
        // would round the doubles differently. A task without sub-tasks has
        // sums of 0, whose addition would change nothing.
        OpenTask& parent = open.back();
        if (done.spent != nullptr) {
          *parent.spent += *done.spent;
          *parent.remaining += *done.remaining;
        }
        *(done.completed ? parent.spent : parent.remaining) += done.values.hoursNeeded;
      });
  if (keepingEntries) {
    outline.entriesKept_ = true;
    outline.marks_ = std::vector<bool>();
    outline.kept_ = std::deque<KeptValue>();
  }
  return outline;
}

OutlineFigures::Iterator OutlineFigures::begin() const { return Iterator(*this); }

OutlineFigures::Iterator::Iterator(const OutlineFigures& outline)
    : outline_(outline), cursor_(outline.top_), valuesByLevel_{outline.defaults_}, nextKept_(outline.kept_.cbegin()) {
  if (outline.entriesKept_) {
    current_ = &outline.entries_[nextEntry_++];
    return;
  }
  cursor_.advance();
  readEntry();
}

OutlineFigures::Iterator& OutlineFigures::Iterator::operator++() {
  if (outline_.entriesKept_) {
    if (nextEntry_ < outline_.entries_.size()) {
      current_ = &outline_.entries_[nextEntry_++];
    } else {
      done_ = true;
    }
  } else if (cursor_.advance()) {
    readEntry();
  } else {
    checkAllTaken();
    done_ = true;
  }
  return *this;
}

void OutlineFigures::Iterator::checkAllTaken() const {
  if (2 * nextTask_ != outline_.marks_.size() || nextKept_ != outline_.kept_.cend())
    throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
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
  if (completed) figures.completedOn = wxDateTime(wxLongLong((nextKept_++)->instant));
  if (hasSubTasks) {
    figures.subHoursSpent = (nextKept_++)->hours;
    figures.subHoursRemaining = (nextKept_++)->hours;
  }
  valuesByLevel_.push_back(values);
  entry_ = {task, static_cast<uint32_t>(level), figures};
}

}  // namespace varnolt::analysis
