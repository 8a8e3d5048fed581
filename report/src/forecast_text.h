#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/forecast.h"

namespace varnolt::report {

class OutputWriter;

// A day as YYYY-MM-DD, or "not done by 9999-12-31" for one beyond the
// carried days.
std::string ForecastDayText(const std::optional<int64_t>& day);

// What came of a forecast, as the tables and the JSON name it: "dated",
// "nothing_remaining", "no_pace", "remaining_not_finite" or "pace_not_finite".
const char* ForecastStateName(analysis::ForecastState state);

// What a forecast says, in one sentence without an end mark: the remaining
// hours, the pace and its weeks, the day of the straight line and those of
// the odds, or why there are none. Figures are written as in the task
// blocks.
std::string ForecastSentence(const analysis::Forecast& forecast);

// The days of a forecast in a table's cells: that by which each share of
// kForecastOdds of its runs is done, or with no dates, in place of them
// all, why: "nothing remaining", "no pace yet" or what is not a finite
// number.
struct ForecastCells {
  std::vector<std::string> days;
  std::string_view reason;
};
ForecastCells ForecastCellsOf(const analysis::Forecast& forecast);

// The heading of the cell of a share: "50 %".
std::string OddsHeading(size_t odds);

// The sentence on a line of its own after a blank one, behind "Forecast: ".
void WriteForecastLine(const analysis::Forecast& forecast, OutputWriter& out);

}  // namespace varnolt::report
