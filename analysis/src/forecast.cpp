#include "analysis/forecast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "analysis/calendar_day.h"
#include "analysis/carried_days.h"
#include "analysis/forecast_generator.h"

namespace varnolt::analysis {

namespace {

// A sum of up to kMostWeeks figures, each no more than the largest, may
// come out above their product by the rounding of its additions: some
// 2^-53 a week, far less than this margin.
constexpr double kSumRoundingMargin = 1.0 + 1e-6;

// Whether `weeks` weeks of at most `largest` hours each surely fall short.
bool SurelyShort(double largest, uint64_t weeks, double remaining) {
  return largest * static_cast<double>(weeks) * kSumRoundingMargin < remaining;
}

template <typename Value>
uint64_t HashValue(uint64_t hash, const Value& value) {
  return HashBytes(hash, &value, sizeof value);
}

// Doubles by their bits, so that the seed is the same on every machine of
// one byte order; the program is built for little-endian ones alone.
uint64_t SeedOf(const ForecastInput& input) {
  uint64_t hash = HashValue(kFnvOffset, input.asOfDay);
  uint64_t bits = 0;
  std::memcpy(&bits, &input.remaining, sizeof bits);
  hash = HashValue(hash, bits);
  for (const PaceWeek& week : input.weeks) {
    std::memcpy(&bits, &week.hours, sizeof bits);
    hash = HashValue(hash, bits);
  }
  return hash;
}

// The weeks at a constant pace, added week by week as a run adds its draws,
// so that a run whose every week has that pace ends the same week.
std::optional<uint64_t> WeeksAtPace(double pace, double remaining, uint64_t mostWeeks) {
  if (!(pace > 0) || SurelyShort(pace, mostWeeks, remaining)) return std::nullopt;
  double done = 0;
  for (uint64_t week = 1; week <= mostWeeks; ++week) {
    done += pace;
    if (done >= remaining) return week;
  }
  return std::nullopt;
}

// The day by which `percent` of the runs are done: the smallest count of
// weeks that at least that share of them needs no more than. Only that
// place of the runs in order is wanted, not the order of all: a summary
// makes a forecast for each of its rows.
std::optional<int64_t> DayOfShare(std::vector<uint64_t>& runs, uint32_t percent, int64_t asOfDay) {
  const uint64_t needed = (uint64_t{percent} * runs.size() + 99) / 100;
  const auto place = runs.begin() + static_cast<std::ptrdiff_t>(needed - 1);
  std::nth_element(runs.begin(), place, runs.end());
  const uint64_t weeks = *place;
  if (weeks == kOutOfReach) return std::nullopt;
  return DayAfterWeeks(asOfDay, weeks);
}

}  // namespace

int64_t FirstPaceDay(const ForecastRequest& request) {
  return FirstDayOf(request.asOfDay, CalendarUnit::Week) - 7 * int64_t{request.paceWeeks};
}

std::optional<int64_t> DayAfterWeeks(int64_t asOfDay, uint64_t weeks) {
  if (weeks > MostWeeksAfter(asOfDay)) return std::nullopt;
  return FirstDayOf(asOfDay, CalendarUnit::Week) + 7 * static_cast<int64_t>(weeks) + 6;
}

uint64_t MostWeeksAfter(int64_t asOfDay) {
  const int64_t lastSunday = FirstDayOf(asOfDay, CalendarUnit::Week) + 6;
  const int64_t room = DayNumberOf(kLastCarriedDay) - lastSunday;
  return room < 7 ? 0 : static_cast<uint64_t>(room / 7);
}

std::vector<uint64_t> WeeksOfRuns(const std::vector<double>& weekHours, double remaining, uint64_t mostWeeks,
                                  uint64_t seed, uint32_t runs) {
  std::vector<uint64_t> needed(runs, kOutOfReach);
  const double largest = *std::max_element(weekHours.begin(), weekHours.end());
  if (SurelyShort(largest, mostWeeks, remaining)) return needed;
  const uint32_t mostOutOfReach = runs / 2;
  uint32_t outOfReach = 0;
  Xoshiro256StarStar generator(seed);
  const uint64_t count = weekHours.size();
  for (uint32_t run = 0; run < runs && outOfReach <= mostOutOfReach; ++run) {
    double done = 0;
    uint64_t week = 0;
    while (done < remaining && week < mostWeeks) {
      done += weekHours[generator.below(count)];
      ++week;
    }
    if (done >= remaining) {
      needed[run] = week;
    } else {
      ++outOfReach;
    }
  }
  return needed;
}

Forecast MakeForecast(const ForecastInput& input) {
  Forecast forecast;
  forecast.asOfDay = input.asOfDay;
  forecast.remaining = input.remaining;
  forecast.weeks = input.weeks;
  forecast.lastCompletionDay = input.lastCompletionDay;
  forecast.hoursOfAsOfWeek = input.hoursOfAsOfWeek;
  double sum = 0;
  bool anyDone = false;
  for (const PaceWeek& week : input.weeks) {
    sum += week.hours;
    anyDone = anyDone || week.hours > 0;
  }
  forecast.pace = sum / static_cast<double>(input.weeks.size());
  if (!std::isfinite(input.remaining)) {
    forecast.state = ForecastState::RemainingNotFinite;
    return forecast;
  }
  if (!(input.remaining > 0)) {
    forecast.state = ForecastState::NothingRemaining;
    return forecast;
  }
  if (!std::isfinite(forecast.pace)) {
    forecast.state = ForecastState::PaceNotFinite;
    return forecast;
  }
  if (!anyDone) {
    forecast.state = ForecastState::NoPace;
    return forecast;
  }
  forecast.state = ForecastState::Dated;
  const uint64_t mostWeeks = MostWeeksAfter(input.asOfDay);
  if (const std::optional<uint64_t> weeks = WeeksAtPace(forecast.pace, input.remaining, mostWeeks))
    forecast.paceDay = DayAfterWeeks(input.asOfDay, *weeks);
  std::vector<double> hours;
  for (const PaceWeek& week : input.weeks) hours.push_back(week.hours);
  std::vector<uint64_t> runs = WeeksOfRuns(hours, input.remaining, mostWeeks, SeedOf(input), kForecastRuns);
  for (size_t odds = 0; odds < kForecastOdds.size(); ++odds)
    forecast.oddsDays[odds] = DayOfShare(runs, kForecastOdds[odds], input.asOfDay);
  return forecast;
}

}  // namespace varnolt::analysis
