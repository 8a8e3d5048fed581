#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "xml/element.h"

namespace varnolt::analysis {

// A sub-task is a child element named exactly "task": "Task" is not one.
// Most other children are told by their first letter, without a call.
inline bool IsSubTaskName(const char* name) {
  return name != nullptr && name[0] == 't' && std::strcmp(name, "task") == 0;
}

// Steps through `top` and every task below it through sub-task children,
// depth first in document order, one task at a time, with level 0 for `top`.
// An explicit stack stands in for recursion, so that a deep outline costs
// memory, never call stack; it grows by doubling, moving the handles it
// holds, which costs a pointer each. `Element` is a counted handle
// (xml::XmlElement) or a view (xml::XmlElementView).
template <typename Element>
class BasicTaskTreeCursor {
 public:
  explicit BasicTaskTreeCursor(const Element& top) : top_(top) {}

  // Moves to the next task in pre-order; false once every task was visited.
  bool advance() {
    if (!started_) {
      started_ = true;
      open_.push_back({top_, 0});
      return true;
    }
    while (!open_.empty()) {
      OpenTask& current = open_.back();
      if (current.nextChild >= current.task.childCount()) {
        open_.pop_back();
        continue;
      }
      // Only a sub-task takes a handle.
      const int32_t index = current.nextChild++;
      if (!IsSubTaskName(current.task.childTagName(index))) continue;
      open_.push_back({current.task.childAt(index), 0});
      return true;
    }
    return false;
  }

  // The task moved to last, and its level; only after advance() gave true.
  const Element& task() const { return open_.back().task; }
  size_t level() const { return open_.size() - 1; }

 private:
  struct OpenTask {
    Element task;
    int32_t nextChild;
  };

  Element top_;
  bool started_ = false;
  std::vector<OpenTask> open_;
};

// Visits `top` and every task below it in the cursor's order: enter(task,
// level) before a task's sub-tasks and leave() after them. The tasks left
// between two entered ones are those at the later one's level or deeper.
template <typename Element, typename Enter, typename Leave>
void VisitTaskTree(const Element& top, Enter&& enter, Leave&& leave) {
  BasicTaskTreeCursor<Element> cursor(top);
  size_t open = 0;
  while (cursor.advance()) {
    for (; open > cursor.level(); --open) leave();
    enter(cursor.task(), cursor.level());
    ++open;
  }
  for (; open > 0; --open) leave();
}

}  // namespace varnolt::analysis
