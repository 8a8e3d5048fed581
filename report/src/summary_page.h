#pragma once

#include "analysis/reported_outline.h"
#include "analysis/summary_table.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// The table of hours by project as a page that needs nothing else, made
// like the report's page: a head with what the hours count, then a table
// of the rows, each with a bar of its done hours on the scale of the row
// that did most, and the sums' row; with a history the hours of each week
// or month in the table and in a stacked bar chart of one series for each
// row of the first level below the tops (each top where there is none).
// With a forecast, each row one level below its top shows in three more
// columns the days by which 50, 85 and 95 % of its runs are done, or why it
// has none, and the tops' forecast follows the table as on the report's
// page.
void WriteSummaryPage(const analysis::SummaryTable& table, const analysis::ReportedTops& tops,
                      const ReportContext& context, OutputWriter& out);

}  // namespace varnolt::report
