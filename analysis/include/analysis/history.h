#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <wx/datetime.h>

#include "analysis/calendar_day.h"
#include "analysis/local_time.h"

namespace varnolt::analysis {

// The length of the periods that a history adds up hours over: ISO weeks
// (Monday first) or calendar months, in local days; None for no history.
enum class HistoryUnit { None, Week, Month };

// The completed work of one period.
struct HistoryRow {
  std::string period;          // "2026-W37" (ISO week-year and week) or "2026-09"
  wxDateTime firstDay;         // local midnight at the start of its first day
  uint32_t tasks = 0;          // tasks completed in it
  double hours = 0;            // their own hours
  double cumulativeHours = 0;  // the sum of `hours` up to and including this row
};

// The day number of the first local day of the period that holds
// `instant`, a valid one, or the local day `localDay`; its label; the first
// day of the period after it.
int64_t PeriodOf(HistoryUnit unit, const wxDateTime& instant);
int64_t PeriodOfDay(HistoryUnit unit, const CalendarDay& localDay);
std::string PeriodLabel(HistoryUnit unit, int64_t firstDay);
int64_t PeriodAfter(HistoryUnit unit, int64_t firstDay);

// Adds up the own hours of completed tasks by the period in which each was
// completed. The tasks may come in any order; the hours of one period are
// added in the order they come.
class HistoryTally {
 public:
  explicit HistoryTally(HistoryUnit unit) : unit_(unit) {}

  // `completedOn` is a valid instant.
  void add(const wxDateTime& completedOn, double hours) { addToPeriod(periodOf(completedOn), hours); }
  // The same in two steps, so that readings on several threads can find
  // the periods of their tasks at once and add them up later in order.
  int64_t periodOf(const wxDateTime& completedOn) const { return periodOfDay(LocalTimeAt(completedOn).date); }
  int64_t periodOfDay(const CalendarDay& localDay) const;
  void addToPeriod(int64_t period, double hours);

  // One row a period from the first to the last that has a task, in order,
  // the periods without one included as empty rows; none without tasks.
  std::vector<HistoryRow> rows() const;

 private:
  struct Work {
    uint32_t tasks = 0;
    double hours = 0;
  };
  HistoryUnit unit_;
  // By the day number of each period's first local day.
  std::map<int64_t, Work> periods_;
};

}  // namespace varnolt::analysis
