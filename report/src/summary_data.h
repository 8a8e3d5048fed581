#pragma once

#include "analysis/summary_table.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// The table of hours by project as comma-separated values, one table: a
// header row, then a row for each row of the table and a last one of the
// sums over the tops, whose level stays empty. Each row gives the hours and
// tasks done, the sub-tree's exact figures and, with a history, the hours
// of each week or month, one field a period, and their average. Rows end
// in CR LF.
void WriteSummaryCsv(const analysis::SummaryTable& table, const ReportContext& context, OutputWriter& out);

// The same as one JSON document: the input, the period, the unit and the
// columns, the rows, each with its level, name and path (the names from its
// top down to it), and the sums over the tops.
void WriteSummaryJson(const analysis::SummaryTable& table, const ReportContext& context, OutputWriter& out);

}  // namespace varnolt::report
