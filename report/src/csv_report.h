#pragma once

#include <string>
#include <string_view>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/forecast.h"
#include "analysis/history.h"
#include "analysis/local_days.h"
#include "analysis/reported_outline.h"
#include "analysis/subtree_hours.h"
#include "analysis/task_figures.h"
#include "path_text.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// The report as comma-separated values, one table of the context's
// choosing with a header row, every row of it with as many fields, and
// rows ended in CR LF: the tasks, one row each with its whole name, its
// notes in one field, its exact figures and where it stands: its id, its
// parent's and the names from its top down to it; the history, a row a
// period; the sums over every top task, one row (none for an outline
// without tasks); or the forecast, one row of its figures and its days
// (none without a forecast).
class CsvReport {
 public:
  CsvReport(OutputWriter& out, const ReportContext& context) : out_(out), context_(context) {}
  // A report that composes tasks after those another one wrote: a row
  // needs nothing of the rows before it.
  CsvReport(OutputWriter& out, const ReportContext& context, std::optional<uint32_t> /*levelBefore*/)
      : CsvReport(out, context) {}
  // Writes the header row of the tasks' table.
  void begin(const analysis::ReportedTops& tops);
  void resumeAfter(std::optional<uint32_t> /*level*/) {}

  void writeTask(const analysis::ShownTask& entry);
  void finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history);

 private:
  void writeField(std::string_view text);
  void writeDocumentText(std::string_view text);
  void writeFigure(double figure);
  void writeCompletion(const wxDateTime& completedOn);
  void writePlace(const analysis::ShownTask& entry);
  void writeTotalsRow(size_t tops, const analysis::SubtreeHours& sums);
  void writeHistoryRow(const analysis::HistoryRow& row);
  void endRow();

  OutputWriter& out_;
  const ReportContext& context_;
  std::string text_;  // the field being composed, kept to reuse its memory
  analysis::LocalDays days_;  // of the completion times written
  // Between the names of a path: the names may hold it too, so that only
  // the ids tell a task's parent for certain.
  PathText path_{" / "};
};

}  // namespace varnolt::report
