#pragma once

#include <ostream>

#include "app/exit_status.h"

namespace varnolt::app {

// A failed expectation shows an exit status by its name and its number.
inline void PrintTo(ExitStatus status, std::ostream* out) {
  switch (status) {
    case ExitStatus::Success: *out << "Success"; break;
    case ExitStatus::SyntaxError: *out << "SyntaxError"; break;
    case ExitStatus::MissingInput: *out << "MissingInput"; break;
    case ExitStatus::LibraryFailure: *out << "LibraryFailure"; break;
    case ExitStatus::FatalMessage: *out << "FatalMessage"; break;
  }
  *out << " (" << static_cast<int>(status) << ")";
}

}  // namespace varnolt::app
