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

}  // namespace varnolt::report
