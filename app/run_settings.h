#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// What the command line asked for. A date is set exactly when it is valid.
struct RunSettings {
  wxDateTime startDate;
  wxDateTime endDate;
  wxString filePath;
  bool quiet = false;    // accepted, changes nothing
  bool verbose = false;  // accepted, changes nothing
  bool pause = false;
  long columns = 75;
};
