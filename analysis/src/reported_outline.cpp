#include "analysis/reported_outline.h"

#include <algorithm>
#include <cstdint>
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
                                 HistoryUnit history, size_t threads)
    : shown_(shown), historyUnit_(history), converters_(std::max<size_t>(threads, 1)), history_(history) {
  HistoryTally* tally = history != HistoryUnit::None ? &history_ : nullptr;
  ForEachTopTask(outline, allTopTasks, [&](const xml::XmlElement& top) { takeIn(top, tally); });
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

OutlineFigures ReportedOutline::readTop(const xml::XmlElement& top, bool whole, HistoryTally* history) {
  return ComputeTaskFigures(top, kTopLevelDefaults, shown_, ReadingTools{converters_, history, whole});
}

}  // namespace varnolt::analysis
