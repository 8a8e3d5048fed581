#include "analysis/task_figures.h"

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

// A task entered and not yet left by the first reading. Its record is kept
// in place, where the second reading finds it, from its completion or its
// first sub-task on.
struct OpenTask {
  size_t number;  // in pre-order
  TaskDefaults values;
  KeptFigures* record;
};

KeptFigures& RecordOf(OpenTask& task, std::vector<bool>& kept, std::deque<KeptFigures>& records) {
  if (task.record == nullptr) {
    task.record = &records.emplace_back();
    kept[task.number] = true;
  }
  return *task.record;
}

}  // namespace

TaskDefaults ReadOwnValues(const TaskAttributes& attributes, const TaskDefaults& inherited) {
  return {ReadImportance(attributes.importance, inherited.importance),
          ReadHoursNeeded(attributes.effort, inherited.hoursNeeded)};
}

OutlineFigures ComputeTaskFigures(const XmlElement& top, const TaskDefaults& defaults) {
  OutlineFigures outline(top, defaults);
  std::vector<OpenTask> open;  // outermost first
  LocalTimeConverter converter;
  TaskAttributeReader reader;
  VisitTaskTree(
      top,
      [&](const XmlElement& task, size_t) {
        TaskDefaults inherited = defaults;
        if (!open.empty()) {
          // Each task's record takes its place when its first sub-task
          // comes, if not before, ahead of the records of any task that
          // comes later: in pre-order.
          RecordOf(open.back(), outline.kept_, outline.records_);
          inherited = open.back().values;
        }
        const TaskAttributes attributes = reader.read(task);
        const wxDateTime completedOn = ReadCompletion(attributes.completed, converter);
        open.push_back({outline.kept_.size(), ReadOwnValues(attributes, inherited), nullptr});
        outline.kept_.push_back(false);
        if (completedOn.IsValid()) RecordOf(open.back(), outline.kept_, outline.records_).completedOn = completedOn;
      },
      [&]() {
        const OpenTask done = open.back();
        open.pop_back();
        if (open.empty()) return;
        // The sub-task's own sums go in before its own hours: another order
        // would round the doubles differently. A task without a record has
        // sums of 0, whose addition would change nothing.
        SubTaskSums& parent = open.back().record->sums;
        const bool completed = done.record != nullptr && done.record->completedOn.IsValid();
        if (done.record != nullptr) {
          parent.hoursSpent += done.record->sums.hoursSpent;
          parent.hoursRemaining += done.record->sums.hoursRemaining;
        }
        (completed ? parent.hoursSpent : parent.hoursRemaining) += done.values.hoursNeeded;
      });
  return outline;
}

OutlineFigures::Iterator OutlineFigures::begin() const { return Iterator(*this); }

OutlineFigures::Iterator::Iterator(const OutlineFigures& outline)
    : outline_(outline), cursor_(outline.top_), valuesByLevel_{outline.defaults_}, nextRecord_(outline.records_.cbegin()) {
  cursor_.advance();
  readEntry();
}

OutlineFigures::Iterator& OutlineFigures::Iterator::operator++() {
  if (cursor_.advance()) {
    readEntry();
  } else {
    checkAllTaken();
    done_ = true;
  }
  return *this;
}

void OutlineFigures::Iterator::checkAllTaken() const {
  if (nextTask_ != outline_.kept_.size() || nextRecord_ != outline_.records_.cend())
    throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
}

// The own values read by the function that the first reading used, and
// what it kept.
void OutlineFigures::Iterator::readEntry() {
  if (nextTask_ == outline_.kept_.size())
    throw FatalMessage{"The two readings of the outline disagree on its tasks, terminating"};
  const XmlElement& task = cursor_.task();
  const size_t level = cursor_.level();
  valuesByLevel_.resize(level + 1);
  const TaskDefaults values = ReadOwnValues(attributes_.read(task), valuesByLevel_.back());
  TaskFigures figures;
  figures.importance = values.importance;
  figures.hoursNeeded = values.hoursNeeded;
  if (outline_.kept_[nextTask_++]) {
    const KeptFigures& record = *nextRecord_++;
    figures.completedOn = record.completedOn;
    figures.subHoursSpent = record.sums.hoursSpent;
    figures.subHoursRemaining = record.sums.hoursRemaining;
  }
  valuesByLevel_.push_back(values);
  entry_ = {task, static_cast<uint32_t>(level), figures};
}

}  // namespace varnolt::analysis
