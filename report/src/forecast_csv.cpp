/*
 * Writes a forecast as comma-separated fields, leaving a field empty but keeping its comma where a
 * value is missing, so that the columns stay in step with the header.
 */
#include "forecast_csv.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "forecast_text.h"
#include "report/output_writer.h"
#include "value_text.h"

namespace varnolt::report {

namespace {

void AppendFigure(double figure, OutputWriter& out) {
  if (std::isfinite(figure)) AppendExactFigure(figure, out);
}

// Tests the day first because ForecastDayText would turn a missing one into "not done by
// 9999-12-31".
void AppendDay(const std::optional<int64_t>& day, OutputWriter& out) {
  if (day) out.append(ForecastDayText(day));
}

}  // namespace

const std::string_view kForecastCsvFields =
    "as_of,state,remaining_hours,last_completion,pace_weeks,pace_hours_a_week,runs,date_at_pace,done_50,done_85,"
    "done_95";

void AppendForecastCsvFields(const analysis::Forecast& forecast, OutputWriter& out) {
  AppendDay(forecast.asOfDay, out);
  out.append(",");
  out.append(ForecastStateName(forecast.state));
  out.append(",");
  AppendFigure(forecast.remaining, out);
  out.append(",");
  AppendDay(forecast.lastCompletionDay, out);
  out.append(",");
  AppendCount(forecast.weeks.size(), out);
  out.append(",");
  AppendFigure(forecast.pace, out);
  out.append(",");
  AppendCount(analysis::kForecastRuns, out);
  out.append(",");
  AppendDay(forecast.paceDay, out);
  // Writes one field for each odds day, so the header's done_ names must match kForecastOdds in
  // number and order.
  for (const std::optional<int64_t>& day : forecast.oddsDays) {
    out.append(",");
    AppendDay(day, out);
  }
}

}  // namespace varnolt::report
