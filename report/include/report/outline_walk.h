#pragma once

#include <cstddef>

#include "analysis/reported_outline.h"
#include "report/report_context.h"
#include "report/report_format.h"

namespace varnolt::report {

class OutputWriter;

// Writes the report in `format` to `out`: each reported task below each top
// task of `outline`, in pre-order, then the report's end, with the history
// of the reported tasks when one is asked for. Without a period every task
// is reported; with one (context.flat) only the tasks completed inside it
// are; with a depth, only those at most that many levels below their top:
// what `outline`'s filter shows. The tops' figures are taken from `outline`
// one at a time. Every time stamp was read once when `outline` was built,
// so a time stamp that cannot be read leaves no output. The formats that
// are composed in parts take up to `threads` threads, this one among them.
void WalkOutline(analysis::ReportedOutline& outline, const ReportContext& context, ReportFormat format,
                 OutputWriter& out, size_t threads);

}  // namespace varnolt::report
