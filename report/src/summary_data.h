#pragma once

#include <optional>

#include "analysis/forecast.h"
#include "analysis/summary_table.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// The table of hours by project as comma-separated values, one table: a
// header row, then a row for each row of the table and a last one of the
// sums over the tops, whose level stays empty. Each row gives the hours and
// tasks done, the sub-tree's exact figures and, with a history, the hours
// of each week or month, one field a period, and their average. Rows end
// in CR LF. With the forecast's table chosen, the forecasts in its place: a
// row for the tops' and one for each row one level below its top, each
// with its level and path beside the forecast table's fields.
void WriteSummaryCsv(const analysis::SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
                     const ReportContext& context, OutputWriter& out);

// The same as one JSON document: the input, the period, the unit and the
// columns, the rows, each with its level, name and path (the names from its
// top down to it), and the sums over the tops; with a forecast, each row one
// level below its top has its own as the member "forecast", and the tops'
// is the document's member "forecast", last.
void WriteSummaryJson(const analysis::SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
                      const ReportContext& context, OutputWriter& out);
// The same as one object a line: a line of type "row" for each row, then one
// of type "totals" with the document's other members.
void WriteSummaryJsonLines(const analysis::SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
                           const ReportContext& context, OutputWriter& out);

// The same as a workbook of a sheet "Summary" in the CSV's columns: the
// levels and figures as numbers, the names as text, each row grouped in the
// sheet's outline at its level, the sums last; with a forecast, a sheet
// "Forecast" after it with the rows of the CSV's table of forecasts.
void WriteSummaryWorkbook(const analysis::SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
                          const ReportContext& context, OutputWriter& out);

}  // namespace varnolt::report
