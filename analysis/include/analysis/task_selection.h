#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/task_figures.h"

namespace varnolt::analysis {

// What the tasks of a report are ordered by.
enum class SortKey {
  Outline,    // their order in the outline
  Date,       // completion, a task not completed after every completed one
  Hours,      // the task's own hours
  Remaining,  // the hours of its sub-tree not yet done
  Name,       // the whole name, byte for byte
};

struct TaskOrder {
  SortKey key = SortKey::Outline;
  bool reversed = false;
};

// The order a --sort value names: "completed" (the outline's order), "date",
// "hours", "remaining" or "name", reversed behind a "-"; nothing for any
// other value.
std::optional<TaskOrder> ParseTaskOrder(std::string_view value);

// Which of the tasks that the filter shows a report hands out, and in
// which order: with `openOnly`, those not completed, each with the
// completed tasks above it that place it in the tree; in `order` among
// all of them where the report is flat, else among the sub-tasks of each
// task, every task still right after its parent. Tasks that sort the same
// keep the outline's order.
struct TaskSelection {
  bool openOnly = false;
  TaskOrder order;

  bool handsOutAsShown() const { return !openOnly && order.key == SortKey::Outline && !order.reversed; }
};

// Hands `visit` the tasks of `top` that its filter shows and `selection`
// takes, in its order, on this thread. An order other than the outline's
// holds the entries of the tasks handed out, and two numbers a task.
void ForEachSelectedTask(const OutlineFigures& top, const TaskSelection& selection, bool flat,
                         const std::function<void(const ShownTask&)>& visit);

}  // namespace varnolt::analysis
