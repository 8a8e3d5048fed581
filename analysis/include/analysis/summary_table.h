#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/datetime.h>

#include "analysis/date_filter.h"
#include "analysis/forecast.h"
#include "analysis/history.h"
#include "analysis/pace_tally.h"
#include "analysis/subtree_hours.h"
#include "analysis/task_figures.h"
#include "xml/element.h"

namespace varnolt::analysis {

// What a table of hours by project counts: a row for each task at most
// `depth` levels below its top, the tasks completed inside `period` (its
// bounds alone; every completed task without them), and with `columns` the
// week or month of each such completion.
struct SummaryRequest {
  uint32_t depth = 1;
  TaskFilter period;
  HistoryUnit columns = HistoryUnit::None;

  bool counts(const wxDateTime& completedOn) const {
    return completedOn.IsValid() &&
           IsReported(completedOn, period.startDate, period.endDate, period.boundsInclusive);
  }
};

// The work of one week or month, by the day number of its first local day.
struct PeriodWork {
  int64_t period;
  uint32_t tasks = 0;
  double hours = 0;
};

// The completed work counted into one row: the tasks, their own hours, and
// with columns the same by period, in order, only the periods that have a
// task.
struct DoneWork {
  uint32_t tasks = 0;
  double hours = 0;
  std::vector<PeriodWork> periods;

  void add(double ownHours);
  void add(int64_t period, double ownHours);
  // Adds another row's work, its periods merged into these.
  void add(const DoneWork& other);
};

inline constexpr size_t kNoRow = SIZE_MAX;

// One task that has a row: its figures and, first the work of its own task
// and of the tasks below it that have no row of their own, once rolled up
// the work of its whole sub-tree.
struct SummaryRow {
  xml::XmlElementView task;
  uint32_t level;
  TaskFigures figures;
  DoneWork done;
  size_t parent;  // the index of the row of the nearest task above it, or kNoRow for a top
};

// The completions of the whole sub-tree of a row one level below its top
// that its forecast takes, as the reading placed them.
struct RowPace {
  size_t row;
  PaceFindings found;
};

// A row one level below its top, by its index among the rows, and its
// forecast.
struct RowForecast {
  size_t row;
  Forecast forecast;
};

// The rows of one run of sub-trees as its reading found them, in pre-order,
// each parent an index among them or kNoRow for the run's top, and where
// the top's sub-tasks have no rows, the work of each of their sub-trees
// that has any: added to the top's in document order, they give the same
// sums however the sub-trees were split into runs. With a forecast, each
// row one level below the top has its pace, a sub-tree being read by one
// run alone, in document order.
struct SummaryRunRows {
  std::vector<SummaryRow> rows;
  std::vector<DoneWork> intoTop;
  std::vector<RowPace> paces;
};

// A week or month column, from the first to the last period of the table.
struct SummaryColumn {
  std::string label;  // as the history labels it: "2026-W38" or "2026-09"
  int64_t period;     // the day number of its first day
  wxDateTime firstDay;
};

// The table as the writers take it: the rows shown, in outline order, each
// with its whole sub-tree's work and its parent's index among the rows
// shown; the columns; the sums over the tops.
struct SummaryTable {
  HistoryUnit unit = HistoryUnit::None;
  bool withPeriod = false;
  std::vector<SummaryColumn> columns;
  std::vector<SummaryRow> rows;
  size_t tops = 0;
  DoneWork totalDone;
  SubtreeHours totalFigures;
  // With a forecast, that of each row one level below its top, in the
  // rows' order.
  std::vector<RowForecast> forecasts;
};

// Gathers the rows as the first reading hands them over, a top at a time
// in document order.
class SummaryTally {
 public:
  // With `pace`, whose weeks are the forecast's, each row one level below
  // its top gets a forecast of its own.
  explicit SummaryTally(const SummaryRequest& request, const PaceTally* pace = nullptr)
      : request_(request), pace_(pace) {}

  const SummaryRequest& request() const { return request_; }
  // A top with its figures, and then the rows of each of its runs in order.
  void addTop(const xml::XmlElementView& top, const TaskFigures& figures);
  void addRun(SummaryRunRows&& run);

  // Rolls the work up from row to row, drops the rows that a period leaves
  // out, lays out the columns and makes the rows' forecasts, on up to
  // `threads` threads; the rows go to the table.
  SummaryTable takeTable(size_t threads = 1);

 private:
  std::vector<RowForecast> forecastsOfRows(const PaceTally& pace, const std::vector<size_t>& keptAs,
                                           const std::vector<SummaryRow>& rows, size_t threads) const;

  SummaryRequest request_;
  const PaceTally* pace_;
  std::vector<SummaryRow> rows_;
  std::vector<RowPace> paces_;
  size_t lastTop_ = kNoRow;
  size_t tops_ = 0;
};

}  // namespace varnolt::analysis
