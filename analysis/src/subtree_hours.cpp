#include "analysis/subtree_hours.h"

namespace varnolt::analysis {

SubtreeHours SubtreeHoursOf(const TaskFigures& figures) {
  const double completed = figures.completedOn.IsValid() ? 1.0 : 0.0;
  SubtreeHours hours;
  hours.spent = completed * figures.hoursNeeded + figures.subHoursSpent;
  hours.remaining = (1.0 - completed) * figures.hoursNeeded + figures.subHoursRemaining;
  hours.total = (figures.subHoursSpent + figures.hoursNeeded) + figures.subHoursRemaining;
  // No guard for a total of 0: the share is then not a number.
  hours.percentCompleted = hours.spent / hours.total * 100.0;
  return hours;
}

}  // namespace varnolt::analysis
