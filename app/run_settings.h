#pragma once

#include <optional>
#include <string>

#include <wx/datetime.h>

#include "analysis/history.h"
#include "report/report_format.h"

// What the command line asked for. A date is set exactly when it is valid.
struct RunSettings {
  wxDateTime startDate;
  wxDateTime endDate;
  std::string filePath;  // the bytes given after -f, unchanged
  bool quiet = false;    // accepted, changes nothing
  bool verbose = false;  // accepted, changes nothing
  bool pause = false;
  long columns = 75;
  varnolt::report::ReportFormat format = varnolt::report::ReportFormat::Text;
  std::optional<long> depth;  // the deepest level reported below each top task; every level when unset
  bool allTopTasks = false;   // every top-level task rather than the first alone
  varnolt::analysis::HistoryUnit history = varnolt::analysis::HistoryUnit::None;
};
