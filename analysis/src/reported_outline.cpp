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
                                 HistoryUnit history, size_t threads, const std::optional<ForecastRequest>& forecast)
    : shown_(shown), historyUnit_(history), converters_(std::max<size_t>(threads, 1)),
      topTasks_(TopTasksOf(outline, allTopTasks)), history_(history) {
  HistoryTally* tally = history != HistoryUnit::None ? &history_ : nullptr;
  if (forecast) pace_.emplace(PaceWindow{forecast->asOfDay, forecast->paceWeeks}, converters_[0]);
  PaceTally* pace = pace_ ? &*pace_ : nullptr;
  for (size_t index = 0; index < topTasks_.size(); ++index) {
    OutlineFigures figures = readTop(topTasks_[index], index == 0, tally, pace);
    tops_.entries.push_back(*figures.begin());
    if (index == 0) first_.emplace(std::move(figures));
  }
  if (allTopTasks) tops_.totals = SumOverTops(tops_.entries);
  if (forecast) tops_.forecast = forecastOf(*forecast);
}

// The hours open on the as-of day: the tops' remaining ones, and those of
// the tasks completed after it.
Forecast ReportedOutline::forecastOf(const ForecastRequest& request) const {
  double remaining = 0;
  if (tops_.totals) {
    remaining = tops_.totals->remaining;
  } else if (!tops_.entries.empty()) {
    remaining = SubtreeHoursOf(tops_.entries.front().figures).remaining;
  }
  remaining += pace_->hoursAfterAsOf();
  return MakeForecast({request.asOfDay, pace_->paceWeeks(), remaining, pace_->lastCompletionDay(),
                       request.argumentsHash, pace_->hoursOfAsOfWeek()});
}

OutlineFigures ReportedOutline::takeTop() {
  const size_t index = nextTop_++;
  if (index == 0) {
    OutlineFigures figures = std::move(*first_);
    first_.reset();
    return figures;
  }
  // The history took this top's tasks when it was first read.
  return readTop(topTasks_[index], true, nullptr, nullptr);
}

std::vector<HistoryRow> ReportedOutline::historyRows() const {
  if (historyUnit_ == HistoryUnit::None) return {};
  return history_.rows();
}

// Several threads hold more at once than one: where memory runs out among
// them, the reading's memory goes with the failure, and the top is read
// again on this thread alone, as on one CPU, its history as it was before.
OutlineFigures ReportedOutline::readTop(const xml::XmlElement& top, bool whole, HistoryTally* history,
                                        PaceTally* pace) {
  if (converters_.size() > 1) {
    const std::optional<HistoryTally> before = history != nullptr ? std::optional(*history) : std::nullopt;
    const std::optional<PaceTally> paceBefore = pace != nullptr ? std::optional(*pace) : std::nullopt;
    try {
      return ComputeTaskFigures(top, kTopLevelDefaults, shown_, ReadingTools{converters_, history, whole, pace});
    } catch (const std::bad_alloc&) {
      if (history != nullptr) *history = *before;
      if (pace != nullptr) *pace = *paceBefore;
    }
  }
  ConverterPool alone(1);
  return ComputeTaskFigures(top, kTopLevelDefaults, shown_, ReadingTools{alone, history, whole, pace});
}

}  // namespace varnolt::analysis
