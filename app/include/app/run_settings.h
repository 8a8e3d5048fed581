#pragma once

#include <string>

#include <wx/datetime.h>

namespace varnolt::app {

// What the command line asked for. A date is set exactly when it is valid.
struct RunSettings {
  wxDateTime startDate;
  wxDateTime endDate;
  std::string filePath;  // the bytes given after -f, unchanged
  bool quiet = false;    // accepted, changes nothing
  bool verbose = false;  // accepted, changes nothing
  bool pause = false;
  long columns = 75;
};

}  // namespace varnolt::app
