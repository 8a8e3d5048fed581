#pragma once

#include "app/run_settings.h"

namespace varnolt::app {

// Loads the input file, logs the filter lines and writes the report to
// standard output, all of it written out before it returns. Throws a
// FatalMessage when the file cannot be loaded or holds no outline, and lets
// one from the walk (an unreadable time stamp, a failed write) pass.
void RunReport(const RunSettings& settings);

}  // namespace varnolt::app
