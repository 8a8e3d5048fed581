#include "analysis/history.h"

#include <cstdio>

namespace varnolt::analysis {

namespace {

// Days are counted at noon, which every local day has, also one whose
// midnight a clock change skips; the noon of a period's first day is the
// period's key.
wxDateTime FirstNoonOfPeriod(HistoryUnit unit, const wxDateTime& instant) {
  const wxDateTime::Tm day = instant.GetTm();
  if (unit == HistoryUnit::Month) return wxDateTime(1, day.mon, day.year, 12);
  wxDateTime noon(day.mday, day.mon, day.year, 12);
  return noon.SetToWeekDayInSameWeek(wxDateTime::Mon, wxDateTime::Monday_First);
}

// Calendar steps keep the local time of day, whatever the clock changes in
// between.
wxDateTime NextPeriod(HistoryUnit unit, const wxDateTime& firstNoon) {
  return firstNoon + (unit == HistoryUnit::Month ? wxDateSpan::Month() : wxDateSpan::Week());
}

int64_t KeyOf(const wxDateTime& firstNoon) { return firstNoon.GetValue().GetValue(); }

// A week's days all belong to the week-year of its Thursday, its Monday's
// included, so the Monday gives the label.
std::string PeriodLabel(HistoryUnit unit, const wxDateTime& firstNoon) {
  char label[32];
  if (unit == HistoryUnit::Month) {
    std::snprintf(label, sizeof label, "%04d-%02d", firstNoon.GetYear(), firstNoon.GetMonth() + 1);
  } else {
    std::snprintf(label, sizeof label, "%04d-W%02d", firstNoon.GetWeekBasedYear(),
                  firstNoon.GetWeekOfYear(wxDateTime::Monday_First));
  }
  return label;
}

}  // namespace

void HistoryTally::add(const wxDateTime& completedOn, double hours) {
  Work& work = periods_[KeyOf(FirstNoonOfPeriod(unit_, completedOn))];
  ++work.tasks;
  work.hours += hours;
}

std::vector<HistoryRow> HistoryTally::rows() const {
  std::vector<HistoryRow> rows;
  if (periods_.empty()) return rows;
  const int64_t lastKey = periods_.rbegin()->first;
  auto next = periods_.begin();
  double cumulative = 0;
  for (wxDateTime noon(wxLongLong(next->first));; noon = NextPeriod(unit_, noon)) {
    const int64_t key = KeyOf(noon);
    HistoryRow row{PeriodLabel(unit_, noon), wxDateTime(noon).ResetTime()};
    if (next != periods_.end() && next->first == key) {
      row.tasks = next->second.tasks;
      row.hours = next->second.hours;
      ++next;
    }
    cumulative += row.hours;
    row.cumulativeHours = cumulative;
    rows.push_back(std::move(row));
    if (key >= lastKey) return rows;
  }
}

}  // namespace varnolt::analysis
