#include "html_task_tree.h"

#include "analysis/subtree_hours.h"
#include "analysis/task_texts.h"
#include "html_figures.h"
#include "iso_local_time.h"
#include "report/output_writer.h"

namespace varnolt::report {
namespace {

// The top task and its sub-tasks show their sub-tasks at first; deeper
// sub-trees start closed.
constexpr uint32_t kDeepestOpenLevel = 1;
// Below this level a sub-tree opens and closes with the closed one around
// it, not on its own: a disclosure element costs a browser more than the
// rest of its task: chromium took 4.9 s to load the page of a generated
// outline of 100,000 tasks with one for every task that has sub-tasks,
// 2.3 s with them down to this level, its own start included.
constexpr uint32_t kDeepestClosingLevel = 3;

}  // namespace

HtmlTaskTree::HtmlTaskTree(bool flat, HtmlText& text, OutputWriter& out) : flat_(flat), text_(text), out_(out) {}

void HtmlTaskTree::add(const analysis::ShownTask& entry) {
  if (!started_) {
    started_ = true;
    out_.append(flat_ ? "<ol class=\"list\">" : "<div class=\"tree\">");
    out_.endLine();
  }
  if (flat_) {
    composePlace(entry, place_);
    out_.append("<li class=\"task\"");
    out_.append(place_);
    out_.append("><div class=\"row\">");
    writeRow(entry);
    out_.append("</div>");
    writeNotes(entry.task);
    out_.append("</li>");
    out_.endLine();
    return;
  }
  if (held_) writeHeld(entry.level > held_->level);
  closeSubTreesFrom(entry.level);
  held_ = entry;
  // The path goes with the entry, which waits: its place is taken now.
  held_->path = nullptr;
  composePlace(entry, place_);
}

void HtmlTaskTree::close() {
  if (!started_) return;
  if (held_) writeHeld(false);
  held_.reset();
  // Levels are unsigned, so 0 matches every open sub-tree.
  closeSubTreesFrom(0);
  out_.append(flat_ ? "</ol>" : "</div>");
  out_.endLine();
}

void HtmlTaskTree::writeHeld(bool hasSubTasks) {
  const analysis::ShownTask& entry = *held_;
  if (!hasSubTasks) {
    out_.append("<div class=\"task\"");
    out_.append(place_);
    out_.append("><div class=\"row\">");
    writeRow(entry);
    out_.append("</div>");
    writeNotes(entry.task);
    out_.append("</div>");
    out_.endLine();
    return;
  }
  if (entry.level > kDeepestClosingLevel) {
    out_.append("<div class=\"task\"");
    out_.append(place_);
    out_.append("><div class=\"row\">");
    writeRow(entry);
    out_.append("</div>");
  } else {
    out_.append("<details class=\"task\"");
    out_.append(place_);
    out_.append(entry.level <= kDeepestOpenLevel ? " open>" : ">");
    out_.append("<summary class=\"row\">");
    writeRow(entry);
    out_.append("</summary>");
  }
  writeNotes(entry.task);
  out_.append("<div class=\"sub\">");
  out_.endLine();
  openLevels_.push_back(entry.level);
}

// A task at `level` follows the sub-trees of its own level and deeper: they
// are complete.
void HtmlTaskTree::closeSubTreesFrom(uint32_t level) {
  while (!openLevels_.empty() && openLevels_.back() >= level) {
    out_.append(openLevels_.back() > kDeepestClosingLevel ? "</div></div>" : "</div></details>");
    openLevels_.pop_back();
    out_.endLine();
  }
}

// Where the task stands in the outline, as attributes of its element: its
// id, its parent's (none for a top) and, shown when pointed at, the names
// from its top down to it.
void HtmlTaskTree::composePlace(const analysis::ShownTask& entry, std::string& into) {
  into.assign(" data-id=\"");
  into.append(std::to_string(entry.number));
  if (entry.level > 0) {
    into.append("\" data-parent=\"");
    into.append(std::to_string(entry.parent));
  }
  into.append("\" title=\"");
  if (entry.path != nullptr) {
    into.append(path_.of(*entry.path, [&](std::string_view name, std::string& text) {
      text.append(text_.escape(name));
      return false;
    }));
  }
  into.append("\"");
}

void HtmlTaskTree::writeRow(const analysis::ShownTask& entry) {
  out_.append("<span class=\"name\">");
  out_.append(text_.escape(analysis::TaskName(entry.task)));
  // The spaces keep the figures apart in the row's text, as a screen
  // reader or a copy reads it; the grid does not show them.
  out_.append("</span> ");
  const analysis::SubtreeHours hours = analysis::SubtreeHoursOf(entry.figures);
  WriteShareBar(hours.percentCompleted, out_);
  out_.append(" <span class=\"figures\">");
  WriteSubtreeHours(hours, out_);
  writeFigures(entry.figures);
  out_.append("</span>");
}

void HtmlTaskTree::writeFigures(const analysis::TaskFigures& figures) {
  out_.append(" \xc2\xb7 own ");  // U+00B7, a middle dot
  WriteHtmlFigure(figures.hoursNeeded, out_);
  out_.append(" h \xc2\xb7 importance ");
  WriteHtmlFigure(figures.importance, out_);
  if (!figures.completedOn.IsValid()) return;
  const IsoLocalTime completed(figures.completedOn);
  // The attribute carries the full instant with its offset, the visible text only date and minute.
  out_.append(" \xc2\xb7 completed <time datetime=\"");
  out_.append(completed.instant());
  out_.append("\">");
  out_.append(DateAndMinute(figures.completedOn));
  out_.append("</time>");
}

// A note's lines are kept apart by line breaks that the style sheet keeps.
void HtmlTaskTree::writeNotes(const xml::XmlElementView& task) {
  bool first = true;
  analysis::ForEachNoteLine(task, [&](std::string_view line) {
    out_.append(first ? "<div class=\"notes\">" : "\n");
    first = false;
    out_.append(text_.escape(line));
  });
  if (!first) out_.append("</div>");
}

}  // namespace varnolt::report
