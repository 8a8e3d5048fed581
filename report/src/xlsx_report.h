#pragma once

#include <vector>

#include "analysis/history.h"
#include "analysis/reported_outline.h"
#include "analysis/task_figures.h"
#include "report/report_context.h"
#include "path_text.h"
#include "xlsx_workbook.h"

namespace varnolt::report {

class OutputWriter;

// The report as a workbook for spreadsheets: a sheet "Tasks" of one row a
// task in the CSV report's columns, figures as numbers, completions as
// dates and every text as text, the indented form's levels as the sheet's
// outline; with every top task a sheet "Totals" of their sums, with a
// history a sheet "History", and with a forecast a sheet "Forecast" of the
// CSV report's one row of it.
class XlsxReport {
 public:
  XlsxReport(OutputWriter& out, const ReportContext& context) : out_(out), context_(context) {}

  // Starts the sheet of the tasks with its header row.
  void begin(const analysis::ReportedTops& tops);
  void writeTask(const analysis::ShownTask& entry);
  // Adds the sheets of the sums, the history and the forecast, then closes
  // the workbook and copies it to the output.
  void finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history);

 private:
  OutputWriter& out_;
  const ReportContext& context_;
  XlsxWorkbook book_;
  XlsxWorkbook::Sheet tasks_;
  PathText path_{" / "};
};

}  // namespace varnolt::report
