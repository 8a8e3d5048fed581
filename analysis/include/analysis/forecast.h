#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnolt::analysis {

inline constexpr uint32_t kDefaultPaceWeeks = 12;
inline constexpr uint32_t kMostPaceWeeks = 520;  // ten years of weeks
inline constexpr uint32_t kForecastRuns = 10000;
// The shares of the runs, in percent, by whose dates the forecast says the
// work is done.
inline constexpr std::array<uint32_t, 3> kForecastOdds{50, 85, 95};

// What the command line asks of a forecast.
struct ForecastRequest {
  int64_t asOfDay;          // day number of "today": the run's local day, or the one given
  uint32_t paceWeeks;       // 1 to kMostPaceWeeks
};

// The Monday of the first pace week.
int64_t FirstPaceDay(const ForecastRequest& request);

// One whole ISO week before the as-of day's week and the own hours of the
// tasks completed in it.
struct PaceWeek {
  std::string label;  // "2026-W38"
  int64_t firstDay;   // its Monday's day number
  double hours;
};

enum class ForecastState {
  Dated,               // a pace, and dates where they fall on carried days
  NothingRemaining,    // done: on the day of the last completion, if there is one
  NoPace,              // no week of the pace has hours done
  RemainingNotFinite,  // the hours remaining are infinite or not a number
  PaceNotFinite,       // so are the hours of a pace week
};

// When the remaining hours are done at the pace of the weeks before the
// as-of day. A day is a day number; none where it would fall past the last
// carried day.
struct Forecast {
  ForecastState state = ForecastState::NoPace;
  int64_t asOfDay = 0;
  double remaining = 0;
  std::vector<PaceWeek> weeks;  // oldest first
  double hoursOfAsOfWeek = 0;   // done in the as-of day's week up to that day
  double pace = 0;              // the weeks' mean hours
  std::optional<int64_t> lastCompletionDay;
  std::optional<int64_t> paceDay;  // the day of the straight line at the mean pace
  std::array<std::optional<int64_t>, kForecastOdds.size()> oddsDays;
};

// What a forecast is made of: the remaining hours include those of the
// tasks completed after the as-of day.
struct ForecastInput {
  int64_t asOfDay;
  std::vector<PaceWeek> weeks;
  double remaining;
  std::optional<int64_t> lastCompletionDay;
  double hoursOfAsOfWeek = 0;
};

// The straight line adds the mean pace a week and each of kForecastRuns
// runs a week drawn at random from the pace weeks, with replacement, until
// the remaining hours are covered; a run that needs k weeks is done on the
// Sunday that ends the k-th week after the as-of day's week. The runs draw
// from a generator seeded by the as-of day and the figures' bits: the same
// figures on the same day give the same dates, in every format and from
// wherever the file is read.
Forecast MakeForecast(const ForecastInput& input);

// The Sunday that ends the `weeks`-th week after the week of `asOfDay`, or
// none past the last carried day.
std::optional<int64_t> DayAfterWeeks(int64_t asOfDay, uint64_t weeks);
// The most weeks after the week of `asOfDay` that DayAfterWeeks carries.
uint64_t MostWeeksAfter(int64_t asOfDay);

// A run that `mostWeeks` weeks do not finish.
inline constexpr uint64_t kOutOfReach = UINT64_MAX;
// The weeks that each of `runs` runs needs, in the order run, or
// kOutOfReach. Once more than half of the runs are out of reach, the rest
// are not made and counted out of reach: no share of kForecastOdds could
// then be reached, whatever they gave. `weekHours` is not empty.
std::vector<uint64_t> WeeksOfRuns(const std::vector<double>& weekHours, double remaining, uint64_t mostWeeks,
                                  uint64_t seed, uint32_t runs);

}  // namespace varnolt::analysis
