/*
 * Builds one task's record from two sources: the name and notes are read from its element, while
 * the figures arrive already computed and are copied or combined into hour totals.
 */
#include "analysis/task_record.h"

#include <string_view>

#include "analysis/subtree_hours.h"
#include "analysis/task_figures.h"
#include "analysis/task_texts.h"
#include "xml/element.h"

namespace varnolt::analysis {

using xml::XmlElement;

namespace {

const size_t kNameLength = 60;

// A shorter name comes back whole: position 0 is within range even for an empty one.
std::string_view ReadName(const xml::XmlElementView& task) { return TaskName(task).substr(0, kNameLength); }

LineList ReadNotes(const xml::XmlElementView& task) {
  LineList notes;
  ForEachNoteLine(task, [&](std::string_view line) { notes.emplace_back(line); });
  return notes;
}

}  // namespace

TaskRecord::TaskRecord(const XmlElement& task, const TaskFigures& figures, bool flat)
    : TaskRecord(xml::XmlElementView(task), figures, flat) {}

// Notes are read only for a flat report; otherwise the list stays empty.
TaskRecord::TaskRecord(const xml::XmlElementView& task, const TaskFigures& figures, bool flat)
    : completedOn(figures.completedOn),
      importance(figures.importance),
      hoursNeeded(figures.hoursNeeded),
      name(ReadName(task)),
      notes(flat ? ReadNotes(task) : LineList()),
      subHoursRemaining(figures.subHoursRemaining),
      subHoursSpent(figures.subHoursSpent) {
  // Set in the body so that one call supplies all four values.
  const SubtreeHours hours = SubtreeHoursOf(figures);
  hoursSpent = hours.spent;
  hoursRemaining = hours.remaining;
  hoursTotal = hours.total;
  percentCompleted = hours.percentCompleted;
}

}  // namespace varnolt::analysis
