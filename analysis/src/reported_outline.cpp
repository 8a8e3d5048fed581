#include "analysis/reported_outline.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "analysis/outline_totals.h"

namespace varnolt::analysis {

namespace {

// Every element directly under the outline named "task", in document
// order, or the first alone.
std::vector<xml::XmlElement> TopTasksOf(const xml::XmlElement& outline, bool all) {
  std::vector<xml::XmlElement> tops;
  if (!all) {
    if (const xml::XmlElement task = outline.childNamed("task"); !task.isNull()) tops.push_back(task);
    return tops;
  }
  const int32_t count = outline.childCount();
  for (int32_t index = 0; index < count; ++index) {
    if (const xml::XmlElement child = outline.childAt(index); child.isNamed("task")) tops.push_back(child);
  }
  return tops;
}

}  // namespace

ReportedOutline::ReportedOutline(const xml::XmlElement& outline, const TaskFilter& shown, bool allTopTasks,
                                 HistoryUnit history, size_t threads)
    : shown_(shown), historyUnit_(history), converters_(std::max<size_t>(threads, 1)),
      topTasks_(TopTasksOf(outline, allTopTasks)), history_(history) {
  HistoryTally* tally = history != HistoryUnit::None ? &history_ : nullptr;
  for (size_t index = 0; index < topTasks_.size(); ++index) {
    OutlineFigures figures = readTop(topTasks_[index], index == 0, tally);
    tops_.entries.push_back(*figures.begin());
    if (index == 0) first_.emplace(std::move(figures));
  }
  if (allTopTasks) tops_.totals = SumOverTops(tops_.entries);
}

OutlineFigures ReportedOutline::takeTop() {
  const size_t index = nextTop_++;
  // The history took the other tops' tasks when they were first read.
  OutlineFigures figures = index == 0 ? std::move(*first_) : readTop(topTasks_[index], true, nullptr);
  first_.reset();
  // Each top's tasks are numbered after those of the tops before it.
  figures.numberFrom(tasksTaken_);
  tasksTaken_ += figures.taskCount();
  return figures;
}

std::vector<HistoryRow> ReportedOutline::historyRows() const {
  if (historyUnit_ == HistoryUnit::None) return {};
  return history_.rows();
}

OutlineFigures ReportedOutline::readTop(const xml::XmlElement& top, bool whole, HistoryTally* history) {
  return ComputeTaskFigures(top, kTopLevelDefaults, shown_, ReadingTools{converters_, history, whole});
}

}  // namespace varnolt::analysis
