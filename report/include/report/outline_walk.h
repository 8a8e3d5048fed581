#pragma once

#include <vector>

#include "analysis/task_figures.h"
#include "report/report_context.h"
#include "report/report_format.h"

namespace varnolt::report {

class OutputWriter;

// Writes the report in `format` to `out`: each reported task below each top
// task of the context, in pre-order, then the report's end, with the
// history of the reported tasks when one is asked for. Without a period
// every task is reported; with one (context.flat) only the tasks completed
// inside it are; with a depth, only those at most that many levels below
// their top. `read` holds the figures of the first tops, read already for
// the tasks the context shows (ShownTasks); the figures of the others are
// read from their top with `defaults` when their turn comes. Every time stamp was read once before this is called, so a
// time stamp that cannot be read leaves no output.
void WalkOutline(const std::vector<analysis::OutlineFigures>& read, const analysis::TaskDefaults& defaults,
                 const ReportContext& context, ReportFormat format, OutputWriter& out);

}  // namespace varnolt::report
