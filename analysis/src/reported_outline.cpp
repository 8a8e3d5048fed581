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
                                 HistoryUnit history, size_t threads, const ReportChoice& choice)
    : shown_(shown), historyUnit_(history), topDefaults_(choice.top ? choice.top->inherited : kTopLevelDefaults),
      selection_(choice.selection), converters_(std::max<size_t>(threads, 1)),
      topTasks_(choice.top ? std::vector<xml::XmlElement>{choice.top->task} : TopTasksOf(outline, allTopTasks)),
      history_(history) {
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
  if (index == 0) {
    OutlineFigures figures = std::move(*first_);
    first_.reset();
    return figures;
  }
  // The history took this top's tasks when it was first read.
  return readTop(topTasks_[index], true, nullptr);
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
