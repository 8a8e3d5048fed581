#pragma once

#include <string>
#include <vector>

#include <wx/datetime.h>

#include "analysis/history.h"
#include "analysis/reported_outline.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// A reported task's completion: all that the charts keep of a task.
struct Completion {
  wxDateTime at;
  double hours = 0;   // the task's own hours
  std::string title;  // escaped: what the burn-up shows of the task; empty for the other charts
};

// Writes the chart section of the page. The indented report gets a burn-up:
// the hours of the completed tasks added up at each completion, one point a
// task, against the total hours. The flat report gets a bar of the hours
// completed in each week of the period, or each month of a period longer
// than about six months (each year beyond ten years). With a history, its
// rows are drawn instead: a bar a row and their running sum, against the
// total in the indented report, the hours of `tops`. `completions` come in
// any order.
void WriteCompletionCharts(const ReportContext& context, const analysis::ReportedTops& tops,
                           std::vector<Completion> completions,
                           const std::vector<analysis::HistoryRow>& history, OutputWriter& out);

}  // namespace varnolt::report
