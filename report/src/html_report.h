#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/history.h"
#include "analysis/task_figures.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// The report as one self-contained HTML page that loads nothing: a list of
// the reported tasks, each with its level, name and completed share.
class HtmlReport {
 public:
  // Writes the page's head and the opening of the list.
  HtmlReport(OutputWriter& out, const ReportContext& context);

  void writeTask(const analysis::OutlineEntry& entry);
  void finish(const std::vector<analysis::HistoryRow>& history);

 private:
  void writeText(std::string_view text, TextEncoding encoding);

  OutputWriter& out_;
  const ReportContext& context_;
  std::string text_;  // the text being escaped, kept to reuse its memory
};

}  // namespace varnolt::report
