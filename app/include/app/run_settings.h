#pragma once

#include <optional>
#include <string>

#include <wx/datetime.h>

#include "analysis/calendar_period.h"
#include "analysis/forecast.h"
#include "analysis/history.h"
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
  bool boundsInclusive = false;  // the bounds are a period's first and last instants
  // The period that set the bounds, as it was given: the filter lines name
  // its days, which the clocks may have skipped.
  std::optional<analysis::CalendarPeriod> period;
  report::ReportFormat format = report::ReportFormat::Text;
  std::optional<long> depth;  // the deepest level reported below each top task; every level when unset
  bool allTopTasks = false;   // every top-level task rather than the first alone
  analysis::HistoryUnit history = analysis::HistoryUnit::None;
  // When the remaining hours are done, seen from the run's day or the one given.
  std::optional<analysis::ForecastRequest> forecast;
};

}  // namespace varnolt::app
