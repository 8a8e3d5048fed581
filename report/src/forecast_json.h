#pragma once

#include "analysis/forecast.h"

namespace varnolt::report {

class OutputWriter;

// The forecast as the member "forecast" of the report's object: the as-of
// day, what came of it, the remaining hours, the pace and each of its weeks,
// the day at that pace and those of the odds, and the sentence of the text
// report. A day past the carried ones, and a figure that is not finite, are
// null.
void WriteForecastMember(const analysis::Forecast& forecast, OutputWriter& out);

}  // namespace varnolt::report
