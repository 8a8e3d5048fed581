#pragma once

#include "app/exit_status.h"

namespace varnolt::app {

// A run that ends early with its message already logged: main waits and
// returns the code.
struct ExitCode {
  ExitStatus status;
};

}  // namespace varnolt::app
