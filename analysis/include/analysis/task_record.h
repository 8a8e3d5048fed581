#pragma once

#include <string>
#include <string_view>

#include <wx/datetime.h>

#include "analysis/line_list.h"

namespace varnolt::xml {
class XmlElement;
class XmlElementView;
}  // namespace varnolt::xml

namespace varnolt::analysis {

struct TaskFigures;

// What the report shows of one task: its name, notes and completion, its
// own hours and the hours of its whole sub-tree.
struct TaskRecord {
  TaskRecord() = default;
  // Reads the name of `task`, and its notes for the flat report, the only
  // one that shows them, and derives the hour figures from its own hours
  // and the sums over its sub-tasks.
  TaskRecord(const xml::XmlElement& task, const TaskFigures& figures, bool flat);
  // The same through a view, which counts no handles.
  TaskRecord(const xml::XmlElementView& task, const TaskFigures& figures, bool flat);

  wxDateTime completedOn;  // valid exactly when the task is completed
  double importance = 0;   // handed to sub-tasks as their default only
  double hoursNeeded = 0;  // the task's own hours: twice its effort
  // The first 60 bytes at most of the name in the document, which the
  // record does not outlive; the report shows a carriage return in it as "-".
  std::string_view name;
  LineList notes;
  double subHoursRemaining = 0;
  double subHoursSpent = 0;
  double hoursSpent = 0;
  double hoursRemaining = 0;
  double hoursTotal = 0;
  double percentCompleted = 0;
};

}  // namespace varnolt::analysis
