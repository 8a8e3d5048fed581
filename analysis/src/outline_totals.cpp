#include "analysis/outline_totals.h"

namespace varnolt::analysis {

SubtreeHours SumOverTops(const std::vector<OutlineEntry>& tops) {
  SubtreeHours sums;
  for (const OutlineEntry& top : tops) {
    const SubtreeHours hours = SubtreeHoursOf(top.figures);
    sums.total += hours.total;
    sums.spent += hours.spent;
    sums.remaining += hours.remaining;
  }
  // No guard for a total of 0, as for a single task.
  sums.percentCompleted = sums.spent / sums.total * 100.0;
  return sums;
}

}  // namespace varnolt::analysis
