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
                                 HistoryUnit history, size_t threads, const ReportChoice& choice,
                                 const std::optional<SummaryRequest>& summary,
                                 const std::optional<ForecastRequest>& forecast)
    : shown_(shown), historyUnit_(history), topDefaults_(choice.top ? choice.top->inherited : kTopLevelDefaults),
      selection_(choice.selection), converters_(std::max<size_t>(threads, 1)), history_(history) {
  HistoryTally* tally = history != HistoryUnit::None ? &history_ : nullptr;
  if (forecast) pace_.emplace(PaceWindow{forecast->asOfDay, forecast->paceWeeks}, converters_[0].converter);
  PaceTally* pace = pace_ ? &*pace_ : nullptr;
  std::optional<SummaryTally> rows;
  if (summary) rows.emplace(*summary, pace);
  SummaryTally* rowTally = rows ? &*rows : nullptr;
  if (choice.top) {
    takeIn(choice.top->task, tally, rowTally, pace);
  } else {
    ForEachTopTask(outline, allTopTasks, [&](const xml::XmlElement& top) { takeIn(top, tally, rowTally, pace); });
  }
  if (allTopTasks) tops_.totals = SumOverTops(tops_.entries);
  if (forecast) tops_.forecast = forecastOfTops();
  if (!rows) return;
  summary_ = rows->takeTable(converters_.size());
  tops_.done = summary_->totalDone;
}

// The first top is kept whole; of the others, their entries alone.
void ReportedOutline::takeIn(const xml::XmlElement& top, HistoryTally* history, SummaryTally* summary,
                             PaceTally* pace) {
  const bool first = tops_.entries.empty();
  OutlineFigures figures = readTop(top, first, history, summary, pace);
  tops_.entries.push_back(*figures.begin());
  if (first) first_.emplace(std::move(figures));
}

// The tops' remaining hours: those over every top reported, or the one's.
Forecast ReportedOutline::forecastOfTops() const {
  double remaining = 0;
  if (tops_.totals) {
    remaining = tops_.totals->remaining;
  } else if (!tops_.entries.empty()) {
    remaining = SubtreeHoursOf(tops_.entries.front().figures).remaining;
  }
  return ForecastOf(*pace_, remaining);
}

OutlineFigures ReportedOutline::takeTop() {
  const size_t index = nextTop_++;
  // The history took the other tops' tasks when they were first read.
  OutlineFigures figures =
      index == 0 ? std::move(*first_) : readTop(tops_.entries[index].task, true, nullptr, nullptr, nullptr);
  first_.reset();
  // Each top's tasks are numbered after those of the tops before it.
  figures.numberFrom(tasksTaken_);
  tasksTaken_ += figures.taskCount();
  return figures;
}

SummaryTable ReportedOutline::takeSummary() {
  SummaryTable table = summary_ ? std::move(*summary_) : SummaryTable{};
  summary_.reset();
  return table;
}

std::vector<HistoryRow> ReportedOutline::historyRows() const {
  if (historyUnit_ == HistoryUnit::None) return {};
  return history_.rows();
}

// Several threads hold more at once than one: where memory runs out among
// them, the reading's memory goes with the failure, and the top is read
// again on this thread alone, as on one CPU, its tallies as they were
// before; the tops after it are read on this thread too.
OutlineFigures ReportedOutline::readTop(const xml::XmlElement& top, bool whole, HistoryTally* history,
                                        SummaryTally* summary, PaceTally* pace) {
  if (converters_.size() > 1) {
    const std::optional<HistoryTally> historyBefore = history != nullptr ? std::optional(*history) : std::nullopt;
    const std::optional<SummaryTally> summaryBefore = summary != nullptr ? std::optional(*summary) : std::nullopt;
    const std::optional<PaceTally> paceBefore = pace != nullptr ? std::optional(*pace) : std::nullopt;
    try {
      return ComputeTaskFigures(top, topDefaults_, shown_, ReadingTools{converters_, history, whole, summary, pace});
    } catch (const std::bad_alloc&) {
      if (history != nullptr) *history = *historyBefore;
      if (summary != nullptr) *summary = *summaryBefore;
      if (pace != nullptr) *pace = *paceBefore;
      converters_.keepOne();
    }
  }
  return ComputeTaskFigures(top, topDefaults_, shown_, ReadingTools{converters_, history, whole, summary, pace});
}

}  // namespace varnolt::analysis
