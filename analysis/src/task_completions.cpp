/*
 * Collects the completion and own hours of each completed task that a filter shows, in one walk
 * whose enter and leave steps share a stack of inherited values.
 */
#include "analysis/task_completions.h"

#include "analysis/reported_outline.h"
#include "analysis/task_tree.h"
#include "sub_tree_reading.h"

namespace varnolt::analysis {

std::vector<TaskCompletion> CompletionsOf(const xml::XmlElement& top, const TaskFilter& shown,
                                          LocalTimeConverter& converter) {
  std::vector<TaskCompletion> completions;
  TaskAttributeReader reader;
  // The own values of each open task, which its sub-tasks inherit.
  std::vector<TaskDefaults> open;
  const auto enter = [&](const xml::XmlElementView& task, size_t level) {
    const OwnFigures own = ReadOwnFigures(reader, task, open.empty() ? kTopLevelDefaults : open.back(), converter);
    // Pushed before the filter is asked, and for hidden or uncompleted tasks too: leave pops one
    // entry for each task, and a shown sub-task may inherit from a hidden one.
    open.push_back(own.values);
    if (own.completedOn.IsValid() && shown.shows(static_cast<uint32_t>(level), own.completedOn))
      completions.push_back({own.completedOn, own.values.hoursNeeded});
  };
  const auto leave = [&]() { open.pop_back(); };
  VisitTaskTree(xml::XmlElementView(top), enter, leave);
  return completions;
}

}  // namespace varnolt::analysis
