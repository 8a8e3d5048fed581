#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/task_figures.h"
#include "html_text.h"
#include "path_text.h"

namespace varnolt::report {

class OutputWriter;

// The reported tasks on the page, each a row with its name, a bar of its
// completed share and its figures, and its notes below. In the indented
// form a task with sub-tasks is a sub-tree that opens and closes without a
// script (a <details> element), open at first down to the second level, and
// deeper than the fourth level shown whole inside the sub-tree around it; in
// the flat form the tasks are a list. Each task's element carries its id,
// its parent's and its path (see composePlace).
class HtmlTaskTree {
 public:
  HtmlTaskTree(bool flat, HtmlText& text, OutputWriter& out);

  // Each reported task in pre-order; the first one opens the tree or list.
  void add(const analysis::ShownTask& entry);
  // Writes the last task and closes every open sub-tree and the tree or
  // list; nothing at all when no task came.
  void close();

 private:
  void composePlace(const analysis::ShownTask& entry, std::string& into);
  void writeHeld(bool hasSubTasks);
  void closeSubTreesFrom(uint32_t level);
  void writeRow(const analysis::ShownTask& entry);
  void writeFigures(const analysis::TaskFigures& figures);
  void writeNotes(const xml::XmlElementView& task);

  bool flat_;
  HtmlText& text_;
  OutputWriter& out_;
  bool started_ = false;
  // Whether a task has sub-tasks shows only with the task that follows it,
  // so each one waits here for the next.
  std::optional<analysis::ShownTask> held_;
  std::string place_;  // the attributes of the task written next, or held
  PathText path_{" / "};
  std::vector<uint32_t> openLevels_;  // of the sub-trees still open, outermost first
};

}  // namespace varnolt::report
