#pragma once

#include "analysis/reported_outline.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// Writes the chart section of the page, each chart with a table of the
// figures it draws under it. The indented report gets a burn-up: the own
// hours of every completed task of the reported trees, the depth aside,
// added up day by day, one point a day, against their total hours, so that
// it counts what the head counts. The flat report gets a bar of the hours
// completed in each week, or each month where the first and last
// completion are more than about six months apart, from the first to the
// last one that has a task: the rows of a history of the same tasks. With
// a history its rows are drawn instead, as bars and as their running sum in
// a chart of its own, against the total in the indented report.
//
// It reads the completions from the trees of `tops` itself, so that the
// section can come before the tasks.
void WriteCompletionCharts(const ReportContext& context, const analysis::ReportedTops& tops, OutputWriter& out);

}  // namespace varnolt::report
