#include "analysis/date_filter.h"

namespace varnolt::analysis {

bool IsReported(const wxDateTime& completedOn, const wxDateTime& startDate, const wxDateTime& endDate) {
  if (!startDate.IsValid() && !endDate.IsValid()) return true;
  if (!completedOn.IsValid()) return false;
  if (startDate.IsValid() && !completedOn.IsLaterThan(startDate)) return false;
  if (endDate.IsValid() && !completedOn.IsEarlierThan(endDate)) return false;
  return true;
}

}  // namespace varnolt::analysis
