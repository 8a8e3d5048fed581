#include <algorithm>
#include <utility>

#include "analysis/local_time.h"
#include "analysis/summary_table.h"
#include "base/run_parts.h"

namespace varnolt::analysis {

namespace {

bool EarlierPeriod(const PeriodWork& work, int64_t period) { return work.period < period; }

// The periods of the columns: those of the period's bounds where it has
// them, else of the first or last completion counted in the tops' rows.
std::vector<SummaryColumn> ColumnsOf(const SummaryRequest& request, const DoneWork& total) {
  std::vector<SummaryColumn> columns;
  const TaskFilter& period = request.period;
  if (request.columns == HistoryUnit::None) return columns;
  if (total.periods.empty() && (!period.startDate.IsValid() || !period.endDate.IsValid())) return columns;
  const int64_t first = period.startDate.IsValid() ? PeriodOf(request.columns, period.startDate)
                                                   : total.periods.front().period;
  const int64_t last = period.endDate.IsValid() ? PeriodOf(request.columns, period.endDate)
                                                : total.periods.back().period;
  LocalTimeConverter converter;
  for (int64_t day = first; day <= last; day = PeriodAfter(request.columns, day))
    columns.push_back({PeriodLabel(request.columns, day), day, LocalMidnightOf(day, converter)});
  return columns;
}

SubtreeHours SumOfFigures(const std::vector<SummaryRow>& rows) {
  SubtreeHours sums;
  for (const SummaryRow& row : rows) {
    if (row.parent != kNoRow) continue;
    const SubtreeHours hours = SubtreeHoursOf(row.figures);
    sums.total += hours.total;
    sums.spent += hours.spent;
    sums.remaining += hours.remaining;
  }
  // No guard for a total of 0, as for a single task.
  sums.percentCompleted = sums.spent / sums.total * 100.0;
  return sums;
}

}  // namespace

void DoneWork::add(double ownHours) {
  ++tasks;
  hours += ownHours;
}

void DoneWork::add(int64_t period, double ownHours) {
  add(ownHours);
  auto place = std::lower_bound(periods.begin(), periods.end(), period, EarlierPeriod);
  if (place == periods.end() || place->period != period) place = periods.insert(place, PeriodWork{period});
  ++place->tasks;
  place->hours += ownHours;
}

void DoneWork::add(const DoneWork& other) {
  tasks += other.tasks;
  hours += other.hours;
  if (other.periods.empty()) return;
  std::vector<PeriodWork> merged;
  merged.reserve(periods.size() + other.periods.size());
  auto mine = periods.begin();
  for (const PeriodWork& theirs : other.periods) {
    for (; mine != periods.end() && mine->period < theirs.period; ++mine) merged.push_back(*mine);
    if (mine != periods.end() && mine->period == theirs.period) {
      merged.push_back({theirs.period, mine->tasks + theirs.tasks, mine->hours + theirs.hours});
      ++mine;
    } else {
      merged.push_back(theirs);
    }
  }
  merged.insert(merged.end(), mine, periods.end());
  periods = std::move(merged);
}

void SummaryTally::addTop(const xml::XmlElementView& top, const TaskFigures& figures) {
  lastTop_ = rows_.size();
  ++tops_;
  SummaryRow& row = rows_.emplace_back(SummaryRow{top, 0, figures, DoneWork{}, kNoRow});
  if (!request_.counts(figures.completedOn)) return;
  if (request_.columns == HistoryUnit::None) return row.done.add(figures.hoursNeeded);
  row.done.add(PeriodOf(request_.columns, figures.completedOn), figures.hoursNeeded);
}

// The run's parents are indices among its own rows: they move behind the
// rows already taken.
void SummaryTally::addRun(SummaryRunRows&& run) {
  for (const DoneWork& subTree : run.intoTop) rows_[lastTop_].done.add(subTree);
  const size_t first = rows_.size();
  for (RowPace& pace : run.paces) {
    pace.row += first;
    paces_.push_back(std::move(pace));
  }
  run.paces = std::vector<RowPace>();
  for (SummaryRow& row : run.rows) {
    row.parent = row.parent == kNoRow ? lastTop_ : first + row.parent;
    rows_.push_back(std::move(row));
  }
  // Each run's rows go as soon as they are taken, not with the last run.
  run.rows = std::vector<SummaryRow>();
}

// Each row comes after its parent, so going back from the last row adds
// every row's whole work into its parent before that parent's own is
// added on: one step a row, however deep the outline.
SummaryTable SummaryTally::takeTable(size_t threads) {
  for (size_t index = rows_.size(); index-- > 0;) {
    const SummaryRow& row = rows_[index];
    if (row.parent != kNoRow) rows_[row.parent].done.add(row.done);
  }
  SummaryTable table;
  table.unit = request_.columns;
  table.withPeriod = request_.period.startDate.IsValid() || request_.period.endDate.IsValid();
  table.tops = tops_;
  table.totalFigures = SumOfFigures(rows_);
  for (const SummaryRow& row : rows_) {
    if (row.parent == kNoRow) table.totalDone.add(row.done);
  }
  table.columns = ColumnsOf(request_, table.totalDone);
  // A row left out takes every row below it along, as their work is part
  // of its own: the parents of the rows kept are kept. The rows kept move
  // up in place, each parent before its rows.
  std::vector<size_t> keptAs(rows_.size(), kNoRow);
  size_t kept = 0;
  for (size_t index = 0; index < rows_.size(); ++index) {
    SummaryRow& row = rows_[index];
    if (table.withPeriod && row.parent != kNoRow && row.done.tasks == 0) continue;
    keptAs[index] = kept;
    if (row.parent != kNoRow) row.parent = keptAs[row.parent];
    if (kept != index) rows_[kept] = std::move(row);
    ++kept;
  }
  rows_.resize(kept);
  table.rows = std::move(rows_);
  rows_ = std::vector<SummaryRow>();
  if (pace_ != nullptr) table.forecasts = forecastsOfRows(*pace_, keptAs, table.rows, threads);
  paces_ = std::vector<RowPace>();
  return table;
}

// Each forecast runs on its own: its runs are seeded by its figures alone,
// whatever thread makes it and whichever rows stand beside it.
std::vector<RowForecast> SummaryTally::forecastsOfRows(const PaceTally& pace, const std::vector<size_t>& keptAs,
                                                      const std::vector<SummaryRow>& rows, size_t threads) const {
  std::vector<const RowPace*> kept;
  for (const RowPace& found : paces_) {
    if (keptAs[found.row] != kNoRow) kept.push_back(&found);
  }
  std::vector<RowForecast> forecasts(kept.size());
  const PaceTally empty = pace.emptied();
  RunParts(kept.size(), threads, [&](size_t index, size_t) {
    PaceTally tally = empty;
    tally.takeIn(kept[index]->found);
    const size_t row = keptAs[kept[index]->row];
    forecasts[index] = {row, ForecastOf(tally, SubtreeHoursOf(rows[row].figures).remaining)};
  });
  return forecasts;
}

}  // namespace varnolt::analysis
