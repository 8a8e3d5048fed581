#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/task_figures.h"
#include "xml/element.h"

namespace varnolt::analysis {

// A task named by the names of the tasks from a top-level task down to it,
// as given on the command line: joined by "/", a "/" inside a name written
// "\/" and a backslash "\\". A path of several names, or one that begins
// with "/", starts at a top-level task; a single name without it may name a
// task at any level.
struct TaskPath {
  std::vector<std::string> names;  // decoded, outermost first
  bool fromTop = false;
  std::string written;  // as given
};

// The path in `written`; nothing where a name is empty or a backslash comes
// before anything but "/" or "\".
std::optional<TaskPath> ParseTaskPath(std::string_view written);

// The path of a task as ParseTaskPath reads it back, from the top: "/" and
// the names, escaped.
std::string WrittenPath(const std::vector<std::string_view>& names);

// The task that a path names, with the values that it inherits from the
// tasks above it, the way each sub-task inherits its parent's.
struct ChosenTask {
  xml::XmlElement task;
  TaskDefaults inherited;
};

// The one task of `outline` that `path` names, or why there is none: no
// task or several have that path, and the one-line message tells which
// tasks come closest or which match, five at most, by their paths. Names
// are compared as the document holds them, references decoded, byte for
// byte, however long. One pass over the outline's tasks.
struct TaskSearch {
  std::optional<ChosenTask> found;
  std::string refusal;  // when nothing was found
};
TaskSearch FindTask(const xml::XmlElement& outline, const TaskPath& path, const TaskDefaults& topLevelDefaults);

}  // namespace varnolt::analysis
