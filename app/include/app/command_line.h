#pragma once

#include "analysis/calendar_day.h"
#include "app/run_settings.h"

namespace varnolt::app {

// The environment variable whose value is the count of threads where
// --threads is not given.
inline constexpr char kThreadsVariable[] = "VARNOLT_ANALYZER_THREADS";

// Parses the process arguments into settings; a named period such as
// "this-week" is seen from `today`, and `threadsVariable` is the value of
// kThreadsVariable, or nullptr where it is unset. On help, a rejected
// command line or variable, a missing file option or an unreadable date or
// period it logs its message and throws its exit code as an ExitCode.
RunSettings ParseCommandLine(int argc, char** argv, const analysis::CalendarDay& today, const char* threadsVariable);

}  // namespace varnolt::app
