#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "analysis/converter_pool.h"
#include "analysis/date_filter.h"
#include "analysis/forecast.h"
#include "analysis/history.h"
#include "analysis/pace_tally.h"
#include "analysis/summary_table.h"
#include "analysis/subtree_hours.h"
#include "analysis/task_figures.h"
#include "analysis/task_path.h"
#include "analysis/task_selection.h"
#include "xml/element.h"

namespace varnolt::analysis {

// The values of a top-level task that lacks the attributes.
inline constexpr TaskDefaults kTopLevelDefaults{1.0, 2.0};

// The top tasks of a report, each with its own figures at level 0, in
// document order, the sums over them when every top task is reported, and
// when their remaining hours are done when a forecast is asked for.
struct ReportedTops {
  std::vector<OutlineEntry> entries;
  std::optional<SubtreeHours> totals;
  // The work of the tops' tasks that a table of hours by project counts,
  // when one was asked for.
  std::optional<DoneWork> done;
  std::optional<Forecast> forecast;
};

// What a report takes of an outline beyond its filter: the sub-tree of one
// task as its only top, and which of the tasks shown it hands out in which
// order.
struct ReportChoice {
  std::optional<ChosenTask> top;
  TaskSelection selection;
};

// What a report shows of an outline: which top tasks, with which figures,
// in which order, and the tallies over the tasks it shows. Building it
// reads every time stamp of the tops reported, so that a stamp that cannot
// be read stops the run before any output: the first top whole, each
// other one for its own figures and sums alone, which it keeps none of the
// tasks of. The walk then takes the tops' figures one at a time, the first
// as read, each other read whole when its turn comes: an outline of many
// top tasks holds the figures of one at a time.
class ReportedOutline {
 public:
  // The tasks of `outline` named "task", or the first of them alone; each
  // reported task one that `shown` takes, whose completion goes into a
  // history by `history`; read on up to `threads` threads at once; or the
  // task that `choice` chose alone, as a top with the values it inherits.
  // With `summary`, the rows of a table of hours by project are tallied in
  // the same reading; with `forecast`, every completed task of the tops
  // counts towards its pace, whatever `shown` takes, as the remaining hours
  // are the tops' own. Throws the FatalMessage "Can't parse completion date,
  // terminating" for a time stamp that cannot be read.
  ReportedOutline(const xml::XmlElement& outline, const TaskFilter& shown, bool allTopTasks, HistoryUnit history,
                  size_t threads, const ReportChoice& choice = {},
                  const std::optional<SummaryRequest>& summary = std::nullopt,
                  const std::optional<ForecastRequest>& forecast = std::nullopt);
  ReportedOutline(const ReportedOutline&) = delete;
  ReportedOutline& operator=(const ReportedOutline&) = delete;

  const ReportedTops& tops() const { return tops_; }
  const TaskFilter& filter() const { return shown_; }
  // Which of the tasks shown are handed out, in which order.
  const TaskSelection& selection() const { return selection_; }

  // Whether a top's figures are still to be taken.
  bool topsToCome() const { return nextTop_ < tops_.entries.size(); }
  // The next top's figures with every task below it, in document order,
  // numbered after the tasks of the tops taken before.
  OutlineFigures takeTop();

  // The completed work of the tasks shown, by period: none without a
  // history.
  std::vector<HistoryRow> historyRows() const;

  // The table of hours by project that was asked for, taken once.
  SummaryTable takeSummary();

 private:
  OutlineFigures readTop(const xml::XmlElement& top, bool whole, HistoryTally* history, SummaryTally* summary,
                         PaceTally* pace);
  void takeIn(const xml::XmlElement& top, HistoryTally* history, SummaryTally* summary, PaceTally* pace);
  Forecast forecastOfTops() const;

  const TaskFilter shown_;
  const HistoryUnit historyUnit_;
  const TaskDefaults topDefaults_;
  const TaskSelection selection_;
  ConverterPool converters_;
  ReportedTops tops_;  // whose entries hold the top tasks
  HistoryTally history_;
  std::optional<PaceTally> pace_;
  std::optional<OutlineFigures> first_;  // until taken
  size_t nextTop_ = 0;
  std::optional<SummaryTable> summary_;
  size_t tasksTaken_ = 0;  // of the tops taken, the first number of the next one's
};

}  // namespace varnolt::analysis
