#pragma once

// The process exit codes, named in one place.
enum ExitStatus : int {
  ExitSuccess = 0,          // report complete, or help shown
  ExitSyntaxError = 1,      // the command line was rejected
  ExitMissingInput = 2,     // no input file named, or a date unreadable
  ExitLibraryFailure = 3,   // the support library did not start
  ExitFatalMessage = 4,     // the input could not be read, parsed or reported
};
