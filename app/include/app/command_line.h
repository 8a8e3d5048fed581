#pragma once

#include "analysis/calendar_day.h"
#include "app/run_settings.h"

namespace varnolt::app {

// Parses the process arguments into settings; a named period such as
// "this-week" is seen from `today`. On help, a rejected command line, a
// missing file option or an unreadable date or period it logs its message
// and throws its exit code as an ExitCode.
RunSettings ParseCommandLine(int argc, char** argv, const analysis::CalendarDay& today);

}  // namespace varnolt::app
