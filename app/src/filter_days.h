#pragma once

#include "analysis/calendar_day.h"
#include "app/run_settings.h"

namespace varnolt::app {

// The local days that the filter lines name for the valid bounds: a
// period's first and last days as it gives them, and otherwise the local
// days of the bounds. A day that the clocks skip holds no instant, so the
// bounds of a period of such days fall on the days around it, the start
// after the end.
analysis::CalendarDay StartDayNamed(const RunSettings& settings);
analysis::CalendarDay EndDayNamed(const RunSettings& settings);

}  // namespace varnolt::app
