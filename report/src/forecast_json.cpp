/*
 * Writes a forecast as one JSON member, putting the punctuation in by hand around small helpers
 * for keys, texts, days and the two arrays. Values that the text form puts into words, such as a
 * missing day, become null here, while the closing sentence keeps the wording of the text report.
 */
#include "forecast_json.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "forecast_text.h"
#include "json_text.h"
#include "report/output_writer.h"
#include "value_text.h"

namespace varnolt::report {

namespace {

using analysis::Forecast;

// Keys and texts are ours and ASCII: none needs an escape.
void AppendKey(std::string_view key, OutputWriter& out) {
  out.append("\"");
  out.append(key);
  out.append("\":");
}

void AppendText(std::string_view text, OutputWriter& out) {
  out.append("\"");
  out.append(text);
  out.append("\"");
}

// The null goes out without quotes, and before ForecastDayText could put its "not done by" wording
// in a date's place.
void AppendDay(const std::optional<int64_t>& day, OutputWriter& out) {
  if (!day) return out.append("null");
  AppendText(ForecastDayText(day), out);
}

// The comma belongs to the opening of each later element, so no weeks give a plain "[]".
void AppendWeeks(const Forecast& forecast, OutputWriter& out) {
  out.append("[");
  for (size_t index = 0; index < forecast.weeks.size(); ++index) {
    const analysis::PaceWeek& week = forecast.weeks[index];
    out.append(index == 0 ? "{" : ",{");
    AppendKey("week", out);
    AppendText(week.label, out);
    out.append(",");
    AppendKey("first_day", out);
    AppendDay(week.firstDay, out);
    out.append(",");
    AppendKey("hours", out);
    AppendJsonFigure(week.hours, out);
    out.append("}");
  }
  out.append("]");
}

// Percentages and days are paired by index. The entries are written in every state, with a null
// date where a share has no day.
void AppendOdds(const Forecast& forecast, OutputWriter& out) {
  out.append("[");
  for (size_t odds = 0; odds < analysis::kForecastOdds.size(); ++odds) {
    out.append(odds == 0 ? "{" : ",{");
    AppendKey("percent", out);
    AppendCount(analysis::kForecastOdds[odds], out);
    out.append(",");
    AppendKey("date", out);
    AppendDay(forecast.oddsDays[odds], out);
    out.append("}");
  }
  out.append("]");
}

}  // namespace

// Writes no comma before or after the member, so the caller must have an object open and separate
// its members itself.
void WriteForecastMember(const Forecast& forecast, OutputWriter& out) {
  AppendKey("forecast", out);
  out.append("{");
  AppendKey("as_of", out);
  AppendDay(forecast.asOfDay, out);
  out.append(",");
  AppendKey("state", out);
  AppendText(ForecastStateName(forecast.state), out);
  out.append(",");
  AppendKey("remaining_hours", out);
  AppendJsonFigure(forecast.remaining, out);
  out.append(",");
  AppendKey("last_completion", out);
  AppendDay(forecast.lastCompletionDay, out);
  out.append(",");
  AppendKey("pace_weeks", out);
  AppendCount(forecast.weeks.size(), out);
  out.append(",");
  AppendKey("pace_hours_a_week", out);
  AppendJsonFigure(forecast.pace, out);
  out.append(",");
  AppendKey("weeks", out);
  AppendWeeks(forecast, out);
  out.append(",");
  AppendKey("runs", out);
  AppendCount(analysis::kForecastRuns, out);
  out.append(",");
  AppendKey("date_at_pace", out);
  AppendDay(forecast.paceDay, out);
  out.append(",");
  AppendKey("done_by", out);
  AppendOdds(forecast, out);
  out.append(",");
  AppendKey("text", out);
  // The sentence may contain "nan" or "inf", which JSON allows here only because it stands inside
  // a string.
  AppendText(ForecastSentence(forecast), out);
  out.append("}");
}

}  // namespace varnolt::report
