#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/datetime.h>

#include "analysis/date_filter.h"
#include "analysis/history.h"
#include "analysis/task_figures.h"
#include "report/csv_table.h"
#include "report/text_encoding.h"

namespace varnolt::report {

// What a report says of itself, all of it known before its first task is
// written.
struct ReportContext {
  std::string inputPath;          // the bytes after -f
  wxDateTime startDate, endDate;  // the period's bounds; invalid when open on that side
  bool boundsInclusive = false;   // whole days, both ends included
  bool flat = false;              // the flat report (a period is given) or the indented one
  TextEncoding encoding = TextEncoding::Utf8;
  int32_t columns = 75;                        // the text form only
  std::optional<uint32_t> depth;               // the deepest level reported below each top; every level when unset
  analysis::HistoryUnit history = analysis::HistoryUnit::None;
  CsvTable csvTable = CsvTable::Tasks;  // the CSV form only
};

// The tasks that the report shows.
inline analysis::TaskFilter ShownTasks(const ReportContext& context) {
  return {context.startDate, context.endDate, context.boundsInclusive, context.depth};
}

}  // namespace varnolt::report
