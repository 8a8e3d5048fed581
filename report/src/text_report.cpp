/*
 * Writes each task as one framed block and then, once the tasks are done, the closing lines to the
 * same writer. writeTask() hands nothing on from one task to the next but days_, so blocks come
 * out in the order of the calls, and finish() belongs after the last of them.
 */
#include "text_report.h"

#include "analysis/task_record.h"
#include "forecast_text.h"
#include "framed_block.h"
#include "history_table.h"
#include "summary_lines.h"
#include "totals_line.h"

namespace varnolt::report {
namespace {

const int64_t kIndentPerLevel = 3;

}  // namespace

TextReport::TextReport(OutputWriter& out, const ReportContext& context) : out_(out), context_(context) {}

void TextReport::writeTask(const analysis::ShownTask& entry) {
  // Name and notes are read only for the tasks that are printed, notes only
  // where they are shown.
  const bool flat = context_.flat;
  const analysis::TaskRecord record(entry.task, entry.figures, flat);
  // The product is taken in 64 bits: level 2 gives 3 * 2 = 6 columns, while flat blocks start at
  // column 0.
  const int64_t indent = flat ? 0 : kIndentPerLevel * int64_t{entry.level};
  FramedBlock block(out_, static_cast<uint32_t>(indent), context_.columns);
  BuildSummaryLines(record, !flat, days_, block);
  block.close();
}

void TextReport::finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history) {
  if (tops.totals) WriteTotalsLine(tops.entries.size(), *tops.totals, out_);
  if (context_.history != analysis::HistoryUnit::None) WriteHistoryTable(history, context_.history, context_.columns, out_);
  if (tops.forecast) WriteForecastLine(*tops.forecast, out_);
}

}  // namespace varnolt::report
