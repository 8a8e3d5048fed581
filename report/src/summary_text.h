#pragma once

#include <cstdint>

#include "analysis/summary_table.h"
#include "report/text_encoding.h"

namespace varnolt::report {

class OutputWriter;

// Writes the table of hours by project for a console of `columns`: a name
// column, each row's name indented by its level and cut at a character's
// edge to fit, then the figures (hours done, tasks done, the sub-tree's
// total, remaining hours and completed share), or with a history the hours
// of each week or month, their total and their average, and a last row of
// the sums over the tops. Where the figures do not fit beside the names,
// the table comes in bands of the columns that do, one under the other,
// each with the name column again.
void WriteSummaryText(const analysis::SummaryTable& table, TextEncoding encoding, int32_t columns, OutputWriter& out);

// After a blank line, the forecast of each row one level below its top, a
// line each under a heading line: the row's name, with several tops behind
// its top's and " / ", cut at a character's edge to leave room for the
// days by which 50, 85 and 95 % of its runs are done, or in their place
// why there are none. On a console too narrow for a name beside the days,
// each name has a line of its own and its days follow on the next,
// indented. Nothing without forecasts.
void WriteRowForecasts(const analysis::SummaryTable& table, TextEncoding encoding, int32_t columns, OutputWriter& out);

}  // namespace varnolt::report
