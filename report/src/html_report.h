#pragma once

#include <vector>

#include "analysis/history.h"
#include "analysis/reported_outline.h"
#include "analysis/task_figures.h"
#include "html_task_tree.h"
#include "html_text.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// The report as one HTML page that needs nothing else: it loads nothing,
// runs no script and reads well printed and on dark screens. A head with
// the top task (or every top task and their sums), its totals and a bar of
// its completed share; a chart of the completed hours over time; and the
// tasks as a tree that opens and closes, or as a list in the flat form,
// in that order for a screen reader too. The chart reads the completions
// it needs before the tasks come; the tasks are written as they come.
class HtmlReport {
 public:
  HtmlReport(OutputWriter& out, const ReportContext& context);

  // Writes the page's head and its chart, and opens the tasks.
  void begin(const analysis::ReportedTops& tops);
  void writeTask(const analysis::ShownTask& entry);
  // Closes the tasks and the page. The chart's history is the one it drew
  // in begin, of the same tasks.
  void finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history);

 private:
  std::string titleOf(const analysis::ReportedTops& tops);
  void writeSource();
  void writeTotals(const analysis::SubtreeHours& hours);
  void writeTops(const std::vector<analysis::OutlineEntry>& tops);

  OutputWriter& out_;
  const ReportContext& context_;
  HtmlText text_;
  HtmlTaskTree tasks_;
  bool anyTask_ = false;
};

}  // namespace varnolt::report
