/*
 * Decides whether a completion time lies between two optional bounds, an invalid date standing for
 * a bound that is not set.
 */
#include "analysis/date_filter.h"

namespace varnolt::analysis {

bool IsReported(const wxDateTime& completedOn, const wxDateTime& startDate, const wxDateTime& endDate,
                bool boundsInclusive) {
  if (!startDate.IsValid() && !endDate.IsValid()) return true;
  // With no bound an invalid completion passes; a single bound is enough to reject it.
  if (!completedOn.IsValid()) return false;
  if (boundsInclusive) {
    return (!startDate.IsValid() || completedOn >= startDate) && (!endDate.IsValid() || completedOn <= endDate);
  }
  if (startDate.IsValid() && !completedOn.IsLaterThan(startDate)) return false;
  if (endDate.IsValid() && !completedOn.IsEarlierThan(endDate)) return false;
  return true;
}

}  // namespace varnolt::analysis
