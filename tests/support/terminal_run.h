#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"

namespace varnolt::support {

// Runs the built program with the given arguments (without the program
// name) and its standard output on a pseudo-terminal whose line discipline
// leaves the output as it is written (no carriage return added before a
// line feed). The environment is `environment` alone. ProgramRun::out
// holds what the terminal was shown, ProgramRun::err the standard error,
// read through a pipe of its own.
ProgramRun RunOnATerminal(const std::vector<std::string>& args, const std::vector<std::string>& environment);

}  // namespace varnolt::support
