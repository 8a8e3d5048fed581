#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/datetime.h>

#include "analysis/date_filter.h"
#include "analysis/history.h"
#include "analysis/summary_table.h"
#include "analysis/task_figures.h"
#include "report/csv_table.h"
#include "report/text_encoding.h"

namespace varnolt::report {

// What a report says of itself, all of it known before its first task is
// written.
struct ReportContext {
  std::string inputPath;          // the bytes after -f
  size_t inputBytes = 0;          // the size of the file read, 0 where it is no regular file
  size_t heldBytes = 0;           // the most memory the run held before the report
  wxDateTime startDate, endDate;  // the period's bounds; invalid when open on that side
  bool boundsInclusive = false;   // whole days, both ends included
  bool flat = false;              // the flat report (a period is given) or the indented one
  TextEncoding encoding = TextEncoding::Utf8;
  int32_t columns = 75;                        // the text form only
  std::optional<uint32_t> depth;               // the deepest level reported below each top; every level when unset
  analysis::HistoryUnit history = analysis::HistoryUnit::None;
  CsvTable csvTable = CsvTable::Tasks;  // the CSV form only
  bool summary = false;  // a table of hours by project in place of the tasks
};

// The tasks that the report shows. A table of hours by project shows
// none but the top tasks: its rows are tallied apart.
inline analysis::TaskFilter ShownTasks(const ReportContext& context) {
  if (context.summary) return {wxDefaultDateTime, wxDefaultDateTime, false, 0};
  return {context.startDate, context.endDate, context.boundsInclusive, context.depth};
}

// What the first reading tallies beside the tasks shown: with --summary
// the table's rows, down to the depth (one level without it); with a
// period alone the work done inside it, over the tops.
inline std::optional<analysis::SummaryRequest> SummaryRequestOf(const ReportContext& context) {
  const analysis::TaskFilter period{context.startDate, context.endDate, context.boundsInclusive, std::nullopt};
  if (context.summary) return analysis::SummaryRequest{context.depth.value_or(1), period, context.history};
  if (context.flat) return analysis::SummaryRequest{0, period, analysis::HistoryUnit::None};
  return std::nullopt;
}

}  // namespace varnolt::report
