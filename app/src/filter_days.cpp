/*
 * Picks the day each filter log line prints, taking a period's own days before converting a bound
 * to local time.
 */
#include "filter_days.h"

#include "analysis/local_time.h"

namespace varnolt::app {

analysis::CalendarDay StartDayNamed(const RunSettings& settings) {
  return settings.period ? settings.period->first : analysis::LocalTimeAt(settings.startDate).date;
}

analysis::CalendarDay EndDayNamed(const RunSettings& settings) {
  // Without a period endDate itself is converted, so RunReport calls this only after
  // endDate.IsValid().
  return settings.period ? settings.period->last : analysis::LocalTimeAt(settings.endDate).date;
}

}  // namespace varnolt::app
