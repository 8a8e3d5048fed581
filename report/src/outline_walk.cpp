#include "report/outline_walk.h"

#include "analysis/date_filter.h"
#include "analysis/task_record.h"
#include "framed_block.h"
#include "summary_lines.h"

namespace varnolt::report {

using analysis::ComputeTaskFigures;
using analysis::IsReported;
using analysis::OutlineEntry;
using analysis::TaskDefaults;
using analysis::TaskRecord;
using xml::XmlElement;

namespace {

const int64_t kIndentPerLevel = 3;

void WriteTask(const OutlineEntry& entry, bool flat, int32_t columns, OutputWriter& out) {
  // Name and notes are read only for the tasks that are printed, notes only
  // where they are shown.
  const TaskRecord record(entry.task, entry.figures, flat);
  const int64_t indent = flat ? 0 : kIndentPerLevel * int64_t{entry.level};
  FramedBlock block(out, static_cast<uint32_t>(indent), columns);
  BuildSummaryLines(record, !flat, block);
  block.close();
}

}  // namespace

void WalkOutline(const XmlElement& task, const TaskDefaults& defaults, bool flat, const wxDateTime& startDate,
                 const wxDateTime& endDate, int32_t columns, OutputWriter& out) {
  for (const OutlineEntry& entry : ComputeTaskFigures(task, defaults)) {
    if (IsReported(entry.figures.completedOn, startDate, endDate)) WriteTask(entry, flat, columns, out);
  }
}

}  // namespace varnolt::report
