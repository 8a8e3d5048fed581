/*
 * Lines a row's done periods up with the table's columns in one forward pass, which relies on both
 * lists rising by period.
 */
#include "summary_columns.h"

namespace varnolt::report {

std::vector<analysis::PeriodWork> WorkByColumn(const analysis::DoneWork& done,
                                               const std::vector<analysis::SummaryColumn>& columns) {
  std::vector<analysis::PeriodWork> work;
  work.reserve(columns.size());
  auto next = done.periods.begin();
  for (const analysis::SummaryColumn& column : columns) {
    while (next != done.periods.end() && next->period < column.period) ++next;
    // With periods 3 and 5 against columns 3, 4 and 5, column 4 gets empty work.
    if (next != done.periods.end() && next->period == column.period) {
      work.push_back(*next++);
    } else {
      work.push_back({column.period});
    }
  }
  return work;
}

}  // namespace varnolt::report
