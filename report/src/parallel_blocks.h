#pragma once

#include <cstddef>

#include "analysis/date_filter.h"
#include "analysis/task_figures.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// Writes the text report's blocks of the tasks of `top` that `shown`
// shows, in document order, as TextReport writes them one by one, to
// `out`. The entries are read here, on the thread that holds the
// document's handles; batches of them are composed on up to `threads` - 1
// threads of their own at once, which see the elements through views only,
// and written out in their order. A small report starts no thread.
void WriteBlocksInParallel(const analysis::OutlineFigures& top, const analysis::TaskFilter& shown,
                           const ReportContext& context, OutputWriter& out, size_t threads);

}  // namespace varnolt::report
