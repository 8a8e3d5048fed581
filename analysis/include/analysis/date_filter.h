#pragma once

#include <wx/datetime.h>

namespace varnolt::analysis {

// Whether a task completed at `completedOn` (invalid when it is not) is
// reported. Without either bound every task is; otherwise only a completed
// one after the start and before the end, compared at full precision, time
// of day included: strictly so, or with the bounds themselves when
// `boundsInclusive`.
bool IsReported(const wxDateTime& completedOn, const wxDateTime& startDate, const wxDateTime& endDate,
                bool boundsInclusive);

}  // namespace varnolt::analysis
