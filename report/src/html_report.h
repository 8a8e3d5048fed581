#pragma once

#include <vector>

#include "analysis/history.h"
#include "analysis/reported_outline.h"
#include "analysis/task_figures.h"
#include "completion_charts.h"
#include "html_task_tree.h"
#include "html_text.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// The report as one HTML page that needs nothing else: it loads nothing,
// runs no script and reads well printed and on dark screens. A head with
// the top task (or every top task and their sums), its totals and a bar of
// its completed share; the tasks as a tree that opens and closes, or as a
// list in the flat form; and a chart of the completed hours over time. The
// page is written as the tasks come; only what the chart needs of each
// completed task is kept until the end.
class HtmlReport {
 public:
  HtmlReport(OutputWriter& out, const ReportContext& context);

  // Writes the page's head and opens the tasks.
  void begin(const analysis::ReportedTops& tops);
  void writeTask(const analysis::ShownTask& entry);
  // Closes the tasks and writes the chart and the page's end.
  void finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history);

 private:
  std::string titleOf(const analysis::ReportedTops& tops);
  void writeSource();
  void writeTotals(const analysis::SubtreeHours& hours);
  void writeTops(const std::vector<analysis::OutlineEntry>& tops);
  void keepCompletion(const analysis::ShownTask& entry);

  OutputWriter& out_;
  const ReportContext& context_;
  HtmlText text_;
  HtmlTaskTree tasks_;
  bool anyTask_ = false;
  std::vector<Completion> completions_;
};

}  // namespace varnolt::report
