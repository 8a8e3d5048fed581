#pragma once

#include <string_view>

#include "analysis/forecast.h"

namespace varnolt::report {

class OutputWriter;

// The header fields of a forecast's figures and days, in the CSV form.
extern const std::string_view kForecastCsvFields;

// A forecast's fields in the order of kForecastCsvFields, the row not
// ended: a day past the carried ones, and a figure that is not finite, leave
// their field empty, as the JSON's null.
void AppendForecastCsvFields(const analysis::Forecast& forecast, OutputWriter& out);

}  // namespace varnolt::report
