/*
 * Turns a forecast into words for the reports: day texts, state names, a full sentence and table
 * cells. The sentence and the cells each switch on the forecast's state, and only a dated one goes
 * on to its days. A missing day is worded in one place, ForecastDayText, which the sentence, the
 * cells and other writers share.
 */
#include "forecast_text.h"

#include <cstdio>

#include "analysis/calendar_day.h"
#include "analysis/carried_days.h"
#include "figure_text.h"
#include "report/output_writer.h"

namespace varnolt::report {

namespace {

using analysis::Forecast;
using analysis::ForecastState;

// The length comes from the end that WriteFigure returns, as the buffer has no room set aside for
// a terminator.
std::string FigureText(double figure) {
  char text[kFigureTextMax];
  return std::string(text, static_cast<size_t>(WriteFigure(figure, text) - text));
}

std::string DayText(int64_t dayNumber) {
  const analysis::CalendarDay day = analysis::CalendarDayOf(dayNumber);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

std::string WeeksText(const Forecast& forecast) {
  const size_t weeks = forecast.weeks.size();
  return weeks == 1 ? "the last week" : "the last " + std::to_string(weeks) + " weeks";
}

// The shares' days come in order, so where the first has none, no share has.
std::string DatedSentence(const Forecast& forecast) {
  std::string text = FigureText(forecast.remaining) + " h remaining at " + FigureText(forecast.pace) +
                     " h a week (" + WeeksText(forecast) + "): " + ForecastDayText(forecast.paceDay) +
                     " at that pace; ";
  // Later shares may still lack a day when the first has one; the loop then gives, for instance,
  // "not done by 9999-12-31 (95 %)".
  if (!forecast.oddsDays.front()) return text + "half of the runs " + ForecastDayText(std::nullopt);
  text += "done by ";
  for (size_t odds = 0; odds < analysis::kForecastOdds.size(); ++odds) {
    if (odds > 0) text += ", ";
    text += ForecastDayText(forecast.oddsDays[odds]) + " (" + std::to_string(analysis::kForecastOdds[odds]) + " %)";
  }
  return text;
}

}  // namespace

// A plain day number converts to the optional by itself, so callers with a day that is surely
// there use this too.
std::string ForecastDayText(const std::optional<int64_t>& day) {
  if (!day) return "not done by " + DayText(analysis::DayNumberOf(analysis::kLastCarriedDay));
  return DayText(*day);
}

// The CSV and JSON forms write these names out, so changing one changes what their readers see.
// The empty text is reached only by a value outside the enumeration.
const char* ForecastStateName(ForecastState state) {
  switch (state) {
    case ForecastState::Dated: return "dated";
    case ForecastState::NothingRemaining: return "nothing_remaining";
    case ForecastState::NoPace: return "no_pace";
    case ForecastState::RemainingNotFinite: return "remaining_not_finite";
    case ForecastState::PaceNotFinite: return "pace_not_finite";
  }
  return "";
}

std::string ForecastSentence(const Forecast& forecast) {
  switch (forecast.state) {
    case ForecastState::Dated: return DatedSentence(forecast);
    case ForecastState::NothingRemaining:
      if (!forecast.lastCompletionDay) return "nothing remaining";
      return "nothing remaining; done on " + DayText(*forecast.lastCompletionDay) + ", the day of the last completion";
    case ForecastState::NoPace:
      return FigureText(forecast.remaining) + " h remaining; no pace yet: nothing was done in " + WeeksText(forecast);
    case ForecastState::RemainingNotFinite:
      return "the remaining hours are not a finite number (" + FigureText(forecast.remaining) + "): no date";
    case ForecastState::PaceNotFinite:
      return FigureText(forecast.remaining) + " h remaining; the hours done in " + WeeksText(forecast) +
             " are not a finite number: no date";
  }
  return {};
}

// Exactly one part is filled: a dated forecast gets a cell for each odds day and an empty reason,
// the other states a reason and no cells. The reasons view string literals, so they outlive the
// result.
ForecastCells ForecastCellsOf(const Forecast& forecast) {
  switch (forecast.state) {
    case ForecastState::Dated: break;
    case ForecastState::NothingRemaining: return {{}, "nothing remaining"};
    case ForecastState::NoPace: return {{}, "no pace yet"};
    case ForecastState::RemainingNotFinite: return {{}, "remaining hours not a finite number"};
    case ForecastState::PaceNotFinite: return {{}, "pace not a finite number"};
  }
  ForecastCells cells;
  for (const std::optional<int64_t>& day : forecast.oddsDays) cells.days.push_back(ForecastDayText(day));
  return cells;
}

// Takes the index into kForecastOdds, not the percentage, and the index must be within the array.
std::string OddsHeading(size_t odds) { return std::to_string(analysis::kForecastOdds[odds]) + " %"; }

void WriteForecastLine(const Forecast& forecast, OutputWriter& out) {
  // This gives a blank line only if the line before has already been ended.
  out.endLine();
  out.append("Forecast: ");
  out.append(ForecastSentence(forecast));
  out.endLine();
}

}  // namespace varnolt::report
