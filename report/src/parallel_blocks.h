#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "analysis/task_figures.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// Writes the tasks of `top` that its filter shows, in document order, as
// `report` writes them one by one, to `out`; `levelWritten` is the level of
// the task written last, before and after. The parts of the figures are
// read and composed on up to `threads` - 1 threads of their own at once, by
// reports of the same kind that take up where the part before left off and
// see the elements through views only; their text is written out here in
// order. A small report starts no thread. `Report` is TextReport, CsvReport
// or JsonReport.
template <typename Report>
void WriteBlocksInParallel(const analysis::OutlineFigures& top, const ReportContext& context, OutputWriter& out,
                           size_t threads, Report& report, std::optional<uint32_t>& levelWritten);

}  // namespace varnolt::report
