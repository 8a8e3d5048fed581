#pragma once

#include "analysis/forecast.h"
#include "analysis/reported_outline.h"

namespace varnolt::report {

class OutputWriter;

// The forecast's section of the page: a burn-up of the pace weeks, the
// hours done added up week by week, carried on from the end of the as-of
// day's week along the mean pace to the total hours of `tops`, with the
// stretch between the days of the 50 % and the 95 % odds shaded and each
// day labelled; under it, what the band means and the text report's
// sentence. Where a day to draw to is missing, the sentence alone.
void WriteForecastChart(const analysis::Forecast& forecast, const analysis::ReportedTops& tops, OutputWriter& out);

}  // namespace varnolt::report
