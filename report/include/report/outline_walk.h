#pragma once

#include <vector>

#include "analysis/task_figures.h"
#include "report/report_context.h"
#include "report/report_format.h"

namespace varnolt::report {

class OutputWriter;

// Writes the report in `format` to `out`: each reported task of each of
// `tops`, in pre-order, then the report's end. Without a period every task
// is reported; with one (context.flat) only the tasks completed inside it
// are. The figures of every top, and with them every time stamp, were read
// before this is called, so a time stamp that cannot be read leaves no
// output.
void WalkOutline(const std::vector<analysis::OutlineFigures>& tops, const ReportContext& context, ReportFormat format,
                 OutputWriter& out);

}  // namespace varnolt::report
