#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/history.h"
#include "analysis/local_days.h"
#include "analysis/reported_outline.h"
#include "analysis/task_figures.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// The console report: one framed block a task, cut to the column count.
// Indented by 3 spaces a level without notes, or flat with the notes.
class TextReport {
 public:
  TextReport(OutputWriter& out, const ReportContext& context);
  // A report that composes tasks after those another one wrote: a block
  // needs nothing of the blocks before it.
  TextReport(OutputWriter& out, const ReportContext& context, std::optional<uint32_t> /*levelBefore*/)
      : TextReport(out, context) {}
  // The text begins with the first task.
  void begin(const analysis::ReportedTops& /*tops*/) {}
  void resumeAfter(std::optional<uint32_t> /*level*/) {}

  void writeTask(const analysis::ShownTask& entry);
  // The sums over every top task, then the history, when asked for.
  void finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history);

 private:
  OutputWriter& out_;
  const ReportContext& context_;
  analysis::LocalDays days_;  // of the completion dates shown
};

}  // namespace varnolt::report
