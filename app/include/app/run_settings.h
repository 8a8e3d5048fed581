#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <wx/datetime.h>

#include "analysis/calendar_period.h"
#include "analysis/forecast.h"
#include "analysis/history.h"
#include "analysis/task_path.h"
#include "analysis/task_selection.h"
#include "report/csv_table.h"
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
  report::CsvTable csvTable = report::CsvTable::Tasks;  // with -o csv alone
  std::optional<analysis::TaskPath> task;  // the task whose sub-tree is reported; the top tasks when unset
  bool openOnly = false;                   // the tasks not completed, with the completed ones above them
  analysis::TaskOrder order;               // of the tasks, or of each task's sub-tasks in the outline
  bool summary = false;  // a table of hours by project in place of the tasks
  bool showVersion = false;  // the name and version alone, nothing else read or done
  // When the remaining hours are done, seen from the run's day or the one given.
  std::optional<analysis::ForecastRequest> forecast;
  // The most threads a stage of the run takes, as --threads or the
  // environment asked; as many as suit the CPUs when unset.
  std::optional<size_t> threads;
};

}  // namespace varnolt::app
