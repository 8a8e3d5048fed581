#pragma once

#include "app/run_settings.h"

namespace varnolt::app {

// Parses the process arguments into settings. On help, a rejected command
// line, a missing file option or an unreadable date it logs its message and
// throws its exit code as an ExitCode.
RunSettings ParseCommandLine(int argc, char** argv);

}  // namespace varnolt::app
