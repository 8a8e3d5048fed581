#include "analysis/reported_outline.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>

#include "analysis/outline_totals.h"

namespace varnolt::analysis {

namespace {

// Every element directly under the outline named "task", in document
// order, or the first alone.
template <typename Visit>
void ForEachTopTask(const xml::XmlElement& outline, bool all, Visit&& visit) {
  if (!all) {
    if (const xml::XmlElement task = outline.childNamed("task"); !task.isNull()) visit(task);
    return;
  }
  const int32_t count = outline.childCount();
  for (int32_t index = 0; index < count; ++index) {
    if (const xml::XmlElement child = outline.childAt(index); child.isNamed("task")) visit(child);
  }
}

}  // namespace

ReportedOutline::ReportedOutline(const xml::XmlElement& outline, const TaskFilter& shown, bool allTopTasks,
                                 HistoryUnit history, size_t threads, const ReportChoice& choice)
    : shown_(shown), historyUnit_(history), topDefaults_(choice.top ? choice.top->inherited : kTopLevelDefaults),
      selection_(choice.selection), converters_(std::max<size_t>(threads, 1)), history_(history) {
  HistoryTally* tally = history != HistoryUnit::None ? &history_ : nullptr;
  if (choice.top) {
    takeIn(choice.top->task, tally);
  } else {
    ForEachTopTask(outline, allTopTasks, [&](const xml::XmlElement& top) { takeIn(top, tally); });
  }
  if (allTopTasks) tops_.totals = SumOverTops(tops_.entries);
}

// The first top is kept whole; of the others, their entries alone.
void ReportedOutline::takeIn(const xml::XmlElement& top, HistoryTally* history) {
  const bool first = tops_.entries.empty();
  OutlineFigures figures = readTop(top, first, history);
  tops_.entries.push_back(*figures.begin());
  if (first) first_.emplace(std::move(figures));
}

OutlineFigures ReportedOutline::takeTop() {
  const size_t index = nextTop_++;
  if (index == 0) {
    OutlineFigures figures = std::move(*first_);
    first_.reset();
    return figures;
  }
  // The history took this top's tasks when it was first read.
  return readTop(tops_.entries[index].task, true, nullptr);
}

std::vector<HistoryRow> ReportedOutline::historyRows() const {
  if (historyUnit_ == HistoryUnit::None) return {};
  return history_.rows();
}

// Several threads hold more at once than one: where memory runs out among
// them, the reading's memory goes with the failure, and the top is read
// again on this thread alone, as on one CPU, its history as it was before;
// the tops after it are read on this thread too.
OutlineFigures ReportedOutline::readTop(const xml::XmlElement& top, bool whole, HistoryTally* history) {
  if (converters_.size() > 1) {
    const std::optional<HistoryTally> before = history != nullptr ? std::optional(*history) : std::nullopt;
    try {
      return ComputeTaskFigures(top, topDefaults_, shown_, ReadingTools{converters_, history, whole});
    } catch (const std::bad_alloc&) {
      if (history != nullptr) *history = *before;
      converters_.keepOne();
    }
  }
  return ComputeTaskFigures(top, topDefaults_, shown_, ReadingTools{converters_, history, whole});
}

}  // namespace varnolt::analysis
