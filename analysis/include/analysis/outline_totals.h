#pragma once

#include <vector>

#include "analysis/subtree_hours.h"
#include "analysis/task_figures.h"

namespace varnolt::analysis {

// The hours of several top tasks' whole sub-trees added up, in their order,
// and the share done of the sums: not an average of the tops' shares.
SubtreeHours SumOverTops(const std::vector<OutlineEntry>& tops);

}  // namespace varnolt::analysis
