#include "analysis/task_selection.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "analysis/subtree_hours.h"
#include "analysis/task_texts.h"
#include "kept_paths.h"

namespace varnolt::analysis {

namespace {

// The completed tasks of the open path above the task handed out last,
// held until an open task below one of them shows that it places open work
// in the tree, or until its sub-tree ends without any. The stack holds one
// entry a level at most.
class OpenWork {
 public:
  explicit OpenWork(const std::function<void(const ShownTask&)>& visit) : visit_(visit) {}

  void take(const ShownTask& task) {
    while (!held_.empty() && held_.back().task.level >= task.level) held_.pop_back();
    if (task.figures.completedOn.IsValid()) {
      held_.push_back({task, paths_.keep(task.path)});
      return;
    }
    for (Held& above : held_) {
      above.task.path = paths_.pathAt(above.path);
      visit_(above.task);
    }
    held_.clear();
    visit_(task);
  }

 private:
  struct Held {
    ShownTask task;
    size_t path;  // in paths_
  };
  const std::function<void(const ShownTask&)>& visit_;
  std::vector<Held> held_;
  KeptPaths paths_;
};

// A figure that is not a number sorts after every one that is, so that the
// order stays one.
bool FigureBefore(double a, double b) {
  if (std::isnan(a)) return false;
  return std::isnan(b) || a < b;
}

bool DateBefore(const wxDateTime& a, const wxDateTime& b) {
  if (!a.IsValid()) return false;
  return !b.IsValid() || a.GetValue() < b.GetValue();
}

// The entries to sort, and where the key is the name, each entry's name:
// looked up once, not at every comparison, which took the flat report of
// the generated outline of 1,000,000 tasks (bench/), sorted by name, from
// 1.16 to 0.51 s. The names stay in the document.
struct SortedEntries {
  const std::vector<ShownTask>& entries;
  std::vector<std::string_view> names;
};

// Whether the entry numbered `a` sorts before `b` by `key`; the outline's
// order decides no tie, which the stable sort keeps.
bool SortsBefore(const SortedEntries& sorted, uint32_t a, uint32_t b, SortKey key) {
  const TaskFigures& first = sorted.entries[a].figures;
  const TaskFigures& second = sorted.entries[b].figures;
  switch (key) {
    case SortKey::Outline: return false;
    case SortKey::Date: return DateBefore(first.completedOn, second.completedOn);
    case SortKey::Hours: return FigureBefore(first.hoursNeeded, second.hoursNeeded);
    case SortKey::Remaining: return FigureBefore(SubtreeHoursOf(first).remaining, SubtreeHoursOf(second).remaining);
    case SortKey::Name: return sorted.names[a] < sorted.names[b];
  }
  return false;
}

SortedEntries ToSort(const std::vector<ShownTask>& entries, const TaskOrder& order) {
  SortedEntries sorted{entries, {}};
  if (order.key != SortKey::Name) return sorted;
  sorted.names.reserve(entries.size());
  for (const ShownTask& entry : entries) sorted.names.push_back(TaskName(entry.task));
  return sorted;
}

// Sorts the numbers of the entries in [first, last) by `order`, stably: the
// outline's order alone is the numbers' own, and reversed where asked.
void SortRange(std::vector<uint32_t>::iterator first, std::vector<uint32_t>::iterator last,
               const SortedEntries& sorted, const TaskOrder& order) {
  if (order.key == SortKey::Outline) {
    if (order.reversed) std::reverse(first, last);
    return;
  }
  std::stable_sort(first, last, [&](uint32_t a, uint32_t b) {
    return order.reversed ? SortsBefore(sorted, b, a, order.key) : SortsBefore(sorted, a, b, order.key);
  });
}

// The entries of a tree in pre-order, each task's sub-tasks sorted among
// themselves: the numbers grouped by parent, each group sorted, then handed
// out from a stack of groups, one a level.
void VisitSortedTree(const std::vector<ShownTask>& entries, const TaskOrder& order,
                     const std::function<void(const ShownTask&)>& visit) {
  const auto count = static_cast<uint32_t>(entries.size());
  // A task's parent as its number + 1; 0 for a task without one shown.
  std::vector<uint32_t> parent(count);
  {
    std::vector<uint32_t> path;  // the numbers of the open tasks, outermost first
    for (uint32_t i = 0; i < count; ++i) {
      while (!path.empty() && entries[path.back()].level >= entries[i].level) path.pop_back();
      parent[i] = path.empty() ? 0 : path.back() + 1;
      path.push_back(i);
    }
  }
  // The sub-tasks of the task numbered p stand in [groupStart[p + 1],
  // groupStart[p + 2]) of `grouped`, those without a parent from 0.
  std::vector<uint32_t> groupStart(size_t{count} + 2, 0);
  for (uint32_t i = 0; i < count; ++i) ++groupStart[parent[i] + 1];
  for (size_t p = 1; p < groupStart.size(); ++p) groupStart[p] += groupStart[p - 1];
  std::vector<uint32_t> grouped(count);
  {
    std::vector<uint32_t> next(groupStart.begin(), groupStart.end() - 1);
    for (uint32_t i = 0; i < count; ++i) grouped[next[parent[i]]++] = i;
  }
  parent = std::vector<uint32_t>();
  {
    const SortedEntries sorted = ToSort(entries, order);
    for (size_t p = 0; p + 1 < groupStart.size(); ++p) {
      SortRange(grouped.begin() + groupStart[p], grouped.begin() + groupStart[p + 1], sorted, order);
    }
  }
  struct Group {
    uint32_t next, end;
  };
  std::vector<Group> open{{groupStart[0], groupStart[1]}};
  while (!open.empty()) {
    Group& group = open.back();
    if (group.next == group.end) {
      open.pop_back();
      continue;
    }
    const uint32_t task = grouped[group.next++];
    visit(entries[task]);
    open.push_back({groupStart[task + 1], groupStart[task + 2]});
  }
}

}  // namespace

std::optional<TaskOrder> ParseTaskOrder(std::string_view value) {
  TaskOrder order;
  if (!value.empty() && value.front() == '-') {
    order.reversed = true;
    value.remove_prefix(1);
  }
  if (value == "completed") {
    order.key = SortKey::Outline;
  } else if (value == "date") {
    order.key = SortKey::Date;
  } else if (value == "hours") {
    order.key = SortKey::Hours;
  } else if (value == "remaining") {
    order.key = SortKey::Remaining;
  } else if (value == "name") {
    order.key = SortKey::Name;
  } else {
    return std::nullopt;
  }
  return order;
}

void ForEachSelectedTask(const OutlineFigures& top, const TaskSelection& selection, bool flat,
                         const std::function<void(const ShownTask&)>& visit) {
  const bool inOutlineOrder = selection.order.key == SortKey::Outline && !selection.order.reversed;
  std::vector<ShownTask> entries;
  std::vector<size_t> pathPlaces;  // of each entry, in `paths`
  KeptPaths paths;
  const std::function<void(const ShownTask&)> handOut =
      inOutlineOrder ? visit : [&](const ShownTask& task) {
        entries.push_back(task);
        pathPlaces.push_back(paths.keep(task.path));
      };
  // An entry goes out with its own path again.
  const auto visitEntry = [&](const ShownTask& entry) {
    ShownTask task = entry;
    task.path = paths.pathAt(pathPlaces[static_cast<size_t>(&entry - entries.data())]);
    visit(task);
  };
  if (selection.openOnly) {
    OpenWork open(handOut);
    ForEachShownTask(top, [&](const ShownTask& task) { open.take(task); });
  } else {
    ForEachShownTask(top, handOut);
  }
  if (inOutlineOrder) return;
  if (flat) {
    std::vector<uint32_t> order(entries.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    SortRange(order.begin(), order.end(), ToSort(entries, selection.order), selection.order);
    for (const uint32_t i : order) visitEntry(entries[i]);
    return;
  }
  VisitSortedTree(entries, selection.order, visitEntry);
}

}  // namespace varnolt::analysis
