#pragma once

#include "analysis/reported_outline.h"
#include "report/report_context.h"
#include "report/report_format.h"

namespace varnolt::report {

class OutputWriter;

// Writes the table of hours by project that `outline` tallied, in `format`,
// in place of the tasks.
void WriteSummaryReport(analysis::ReportedOutline& outline, const ReportContext& context, ReportFormat format,
                        OutputWriter& out);

}  // namespace varnolt::report
