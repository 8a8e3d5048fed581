/*
 * Counts tasks and sums their hours by local week or month, then lists the periods in order with a
 * running total. A period is known by the day number of its first day, the key of the tally;
 * labels and local midnights are made from it when the rows are written.
 */
#include "analysis/history.h"

#include <cstdio>

#include "analysis/calendar_day.h"
#include "analysis/local_time.h"

namespace varnolt::analysis {

namespace {

// Every unit but Month counts as a week, None included.
CalendarUnit CalendarUnitOf(HistoryUnit unit) {
  return unit == HistoryUnit::Month ? CalendarUnit::Month : CalendarUnit::Week;
}

}  // namespace

// A week's days all belong to the week-year of its Thursday, its Monday's
// included, so the Monday gives the label.
std::string PeriodLabel(HistoryUnit unit, int64_t firstDay) {
  char label[32];
  if (unit == HistoryUnit::Month) {
    const CalendarDay day = CalendarDayOf(firstDay);
    std::snprintf(label, sizeof label, "%04d-%02d", day.year, day.month);
  } else {
    const IsoWeek week = IsoWeekOf(firstDay);
    std::snprintf(label, sizeof label, "%04d-W%02d", week.year, week.week);
  }
  return label;
}

int64_t HistoryTally::periodOfDay(const CalendarDay& localDay) const { return PeriodOfDay(unit_, localDay); }

int64_t PeriodOf(HistoryUnit unit, const wxDateTime& instant) {
  return FirstDayOf(LocalDayNumberAt(instant), CalendarUnitOf(unit));
}

int64_t PeriodOfDay(HistoryUnit unit, const CalendarDay& localDay) {
  return FirstDayOf(DayNumberOf(localDay), CalendarUnitOf(unit));
}

int64_t PeriodAfter(HistoryUnit unit, int64_t firstDay) { return DaysOn(firstDay, CalendarUnitOf(unit), 1); }

// The period must be a first day as PeriodOfDay gives it: rows() meets entries by equal day
// numbers, and one it stepped past would hold back all after it.
void HistoryTally::addToPeriod(int64_t period, double hours) {
  Work& work = periods_[period];
  ++work.tasks;
  work.hours += hours;
}

std::vector<HistoryRow> HistoryTally::rows() const {
  std::vector<HistoryRow> rows;
  if (periods_.empty()) return rows;
  const CalendarUnit unit = CalendarUnitOf(unit_);
  const int64_t lastDay = periods_.rbegin()->first;
  LocalTimeConverter converter;
  auto next = periods_.begin();
  double cumulative = 0;
  // Steps through the calendar, not the entries, so that gaps get rows too: entries for January
  // and March give three rows.
  for (int64_t day = next->first;; day = DaysOn(day, unit, 1)) {
    HistoryRow row{PeriodLabel(unit_, day), LocalMidnightOf(day, converter)};
    if (next != periods_.end() && next->first == day) {
      row.tasks = next->second.tasks;
      row.hours = next->second.hours;
      ++next;
    }
    cumulative += row.hours;
    row.cumulativeHours = cumulative;
    rows.push_back(std::move(row));
    // Tested after the row is added, so that the last period has its own.
    if (day >= lastDay) return rows;
  }
}

}  // namespace varnolt::analysis
