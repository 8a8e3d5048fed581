#pragma once

#include "app/run_settings.h"

// Loads the input file, logs the filter lines and writes the report to
// standard output. A fatal message (std::string) from the load or the walk
// passes through unchanged.
void RunReport(const RunSettings& settings);
