#include "analysis/outline_walk.h"

#include <cstdio>

#include "analysis/task_record.h"
#include "analysis/task_tree.h"
#include "report/framed_block.h"
#include "report/summary_lines.h"

namespace {

const int64_t kIndentPerLevel = 3;

// Both bounds are exclusive, and compared at full precision.
bool IsReported(const wxDateTime& completedOn, const wxDateTime& startDate, const wxDateTime& endDate) {
  if (!startDate.IsValid() && !endDate.IsValid()) return true;
  if (!completedOn.IsValid()) return false;
  if (startDate.IsValid() && !completedOn.IsLaterThan(startDate)) return false;
  if (endDate.IsValid() && !completedOn.IsEarlierThan(endDate)) return false;
  return true;
}

// Flushed line by line, so that report lines and log lines that share a
// console come out in the order written. Write failures are not looked at.
void WriteLines(const LineList& lines) {
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

}  // namespace

void WalkOutline(const XmlElement& task, const TaskDefaults& defaults, bool flat, const wxDateTime& startDate,
                 const wxDateTime& endDate, int32_t columns) {
  const std::deque<TaskFigures> figures = ComputeTaskFigures(task, defaults);
  size_t next = 0;  // the same pre-order as the figures
  VisitTaskTree(
      task,
      [&](const XmlElement& current, size_t level) {
        const TaskFigures& own = figures[next++];
        if (!IsReported(own.completedOn, startDate, endDate)) return;
        // Name and notes are read only for the tasks that are printed.
        const TaskRecord record(current, own);
        const int64_t indent = flat ? 0 : kIndentPerLevel * static_cast<int64_t>(level);
        const FramedBlock block(static_cast<uint32_t>(indent), BuildSummaryLines(record, !flat), columns);
        WriteLines(block.lines);
      },
      [] {});
}
