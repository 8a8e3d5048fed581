#pragma once

#include <vector>

#include "analysis/summary_table.h"

namespace varnolt::report {

// A row's work in each column of the table, in the columns' order, the
// columns without any as empty work.
std::vector<analysis::PeriodWork> WorkByColumn(const analysis::DoneWork& done,
                                               const std::vector<analysis::SummaryColumn>& columns);

// The hours a column on average: the row's hours over the count of columns.
inline double AverageHours(const analysis::DoneWork& done, size_t columns) {
  return done.hours / static_cast<double>(columns);
}

}  // namespace varnolt::report
