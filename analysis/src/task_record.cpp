#include "analysis/task_record.h"

#include <algorithm>
#include <cstring>

#include "analysis/task_figures.h"
#include "xml/element.h"

namespace varnolt::analysis {

using xml::XmlElement;

namespace {

const size_t kNameLength = 60;

// A missing text reads as an empty one.
const char* FirstText(const XmlElement& element) {
  const char* text = element.textAt(0);
  return text != nullptr ? text : "";
}

std::string ReadName(const XmlElement& task) {
  const char* text = FirstText(task.childNamed("name"));
  std::string name(text, strnlen(text, kNameLength));
  // A carriage return would break the name line; the length stays the same.
  std::replace(name.begin(), name.end(), '\r', '-');
  return name;
}

// A note holds its lines separated by carriage returns; line feeds are part
// of the lines. k carriage returns give k + 1 lines, empty ones included.
void AppendNoteLines(const char* note, LineList& notes) {
  for (const char* end = std::strchr(note, '\r'); end != nullptr; end = std::strchr(note, '\r')) {
    notes.emplace_back(note, end);
    note = end + 1;
  }
  notes.emplace_back(note);
}

LineList ReadNotes(const XmlElement& task) {
  LineList notes;
  const int32_t count = task.childCount();
  for (int32_t index = 0; index < count; ++index) {
    const XmlElement child = task.childAt(index);
    const char* name = child.tagName();
    if (name != nullptr && std::strcmp(name, "note") == 0) AppendNoteLines(FirstText(child), notes);
  }
  return notes;
}

}  // namespace

TaskRecord::TaskRecord(const XmlElement& task, const TaskFigures& figures, bool flat)
    : completedOn(figures.completedOn),
      importance(figures.importance),
      hoursNeeded(figures.hoursNeeded),
      name(ReadName(task)),
      notes(flat ? ReadNotes(task) : LineList()),
      subHoursRemaining(figures.subHoursRemaining),
      subHoursSpent(figures.subHoursSpent) {
  const double completed = completedOn.IsValid() ? 1.0 : 0.0;
  hoursSpent = completed * hoursNeeded + subHoursSpent;
  hoursRemaining = (1.0 - completed) * hoursNeeded + subHoursRemaining;
  hoursTotal = (subHoursSpent + hoursNeeded) + subHoursRemaining;
  // No guard for a total of 0: the share is then not a number.
  percentCompleted = hoursSpent / hoursTotal * 100.0;
}

}  // namespace varnolt::analysis
