#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <utility>

#include "xml/element.h"

// A sub-task is a child element named exactly "task": "Task" is not one.
inline bool IsSubTask(const XmlElement& child) {
  const char* name = child.tagName();
  return name != nullptr && std::strcmp(name, "task") == 0;
}

// Visits `top` and every task below it through sub-task children, depth
// first in document order: enter(task, level) before a task's sub-tasks,
// with level 0 for `top`, and leave() after them. An explicit stack stands
// in for recursion, so that a deep outline costs memory, never call stack;
// a deque grows it without copying what it holds.
template <typename Enter, typename Leave>
void VisitTaskTree(const XmlElement& top, Enter&& enter, Leave&& leave) {
  struct OpenTask {
    XmlElement task;
    int32_t nextChild;
  };
  std::deque<OpenTask> open;
  enter(top, size_t{0});
  open.push_back({top, 0});
  while (!open.empty()) {
    OpenTask& current = open.back();
    if (current.nextChild >= current.task.childCount()) {
      open.pop_back();
      leave();
      continue;
    }
    XmlElement child = current.task.childAt(current.nextChild++);
    if (!IsSubTask(child)) continue;
    enter(child, open.size());
    open.push_back({std::move(child), 0});
  }
}
