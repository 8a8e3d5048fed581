#pragma once

#include <cstdint>
#include <optional>

#include <wx/datetime.h>

namespace varnolt::analysis {

// Whether a task completed at `completedOn` (invalid when it is not) is
// reported. Without either bound every task is; otherwise only a completed
// one after the start and before the end, compared at full precision, time
// of day included: strictly so, or with the bounds themselves when
// `boundsInclusive`.
bool IsReported(const wxDateTime& completedOn, const wxDateTime& startDate, const wxDateTime& endDate,
                bool boundsInclusive);

// The tasks that a report shows: those IsReported takes, no more than
// `depth` levels below their top when a depth is set.
struct TaskFilter {
  wxDateTime startDate, endDate;  // invalid when open on that side
  bool boundsInclusive = false;
  std::optional<uint32_t> depth;

  bool showsEveryTask() const { return !startDate.IsValid() && !endDate.IsValid() && !depth; }
  bool shows(uint32_t level, const wxDateTime& completedOn) const {
    if (depth && level > *depth) return false;
    return IsReported(completedOn, startDate, endDate, boundsInclusive);
  }
};

}  // namespace varnolt::analysis
