#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/forecast.h"
#include "analysis/summary_table.h"
#include "report/text_encoding.h"

namespace varnolt::report {

// One forecast of a summary as its tables list them: its level, none for
// the tops' over several tops, and the UTF-8 text of its path.
struct SummaryForecastRow {
  std::optional<uint32_t> level;
  std::string path;
  const analysis::Forecast* forecast;
};

// The tops' forecast first, at level 0 and named by its top, or over
// several tops with no level and an empty path; then that of each row one
// level below its top, named by its top's name and its own with " / "
// between them, as the task table's paths are.
std::vector<SummaryForecastRow> SummaryForecastRows(const analysis::SummaryTable& table,
                                                    const analysis::Forecast& tops, TextEncoding encoding);

}  // namespace varnolt::report
