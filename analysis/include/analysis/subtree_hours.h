#pragma once

#include "analysis/task_figures.h"

namespace varnolt::analysis {

// The hours of a task's whole sub-tree, itself included, and the share of
// them that is done, in percent.
struct SubtreeHours {
  double total = 0;
  double spent = 0;
  double remaining = 0;
  double percentCompleted = 0;
};

// Every report form derives the figures here, so that all of them round the
// same doubles the same way.
SubtreeHours SubtreeHoursOf(const TaskFigures& figures);

}  // namespace varnolt::analysis
