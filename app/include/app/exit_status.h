#pragma once

namespace varnolt::app {

// The process exit codes, named in one place.
enum class ExitStatus : int {
  Success = 0,         // report complete, or help shown
  SyntaxError = 1,     // the command line was rejected
  MissingInput = 2,    // no input file named, or a date unreadable
  LibraryFailure = 3,  // the support library did not start
  FatalMessage = 4,    // the input could not be read, parsed or reported
};

}  // namespace varnolt::app
