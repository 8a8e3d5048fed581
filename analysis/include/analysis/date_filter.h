#pragma once

#include <wx/datetime.h>

namespace varnolt::analysis {

// Whether a task completed at `completedOn` (invalid when it is not) is
// reported. Without either bound every task is; otherwise only a completed
// one strictly after the start and strictly before the end, compared at full
// precision, time of day included.
bool IsReported(const wxDateTime& completedOn, const wxDateTime& startDate, const wxDateTime& endDate);

}  // namespace varnolt::analysis
