#pragma once

#include <string>

#include <wx/datetime.h>

#include "report/report_format.h"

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
  report::ReportFormat format = report::ReportFormat::Text;
};

}  // namespace varnolt::app
