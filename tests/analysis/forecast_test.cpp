// The forecast: its generator gives the published sequences, so that every
// build draws the same weeks; its runs' shares agree with an exact count of
// the outcomes; and each case without a date says why.
#include "analysis/forecast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "analysis/calendar_day.h"
#include "analysis/forecast_generator.h"

namespace varnolt::analysis {
namespace {

TEST(ForecastGenerator, SplitMixGivesItsPublishedOutputs) {
  SplitMix64 generator(1234567);
  for (const uint64_t expected : {6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL,
                                  4593380528125082431ULL, 16408922859458223821ULL})
    EXPECT_EQ(generator.next(), expected);
}

TEST(ForecastGenerator, XoshiroGivesItsPublishedOutputsFromAGivenState) {
  Xoshiro256StarStar generator(1, 2, 3, 4);
  for (const uint64_t expected :
       {11520ULL, 0ULL, 1509978240ULL, 1215971899390074240ULL, 1216172134540287360ULL, 607988272756665600ULL,
        16172922978634559625ULL, 8476171486693032832ULL, 10595114339597558777ULL, 2904607092377533576ULL})
    EXPECT_EQ(generator.next(), expected);
}

// Seeded by a number, the state is SplitMix64's first four outputs from it.
TEST(ForecastGenerator, XoshiroSeedSpreadsBySplitMix) {
  SplitMix64 spread(1234567);
  const uint64_t s0 = spread.next(), s1 = spread.next(), s2 = spread.next(), s3 = spread.next();
  Xoshiro256StarStar seeded(1234567);
  Xoshiro256StarStar given(s0, s1, s2, s3);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(seeded.next(), given.next());
}

// With a bound of 3 * 2^62, a draw x is kept unless x is a multiple of 4
// (its low word 3x * 2^62 mod 2^64 is then below 2^62, the threshold), and
// gives floor(3x / 4). From the state {1, 2, 3, 4} the first six draws are
// multiples of 4, the seventh and ninth are not.
TEST(ForecastGenerator, BoundedDrawRejectsTheDrawsThatWouldFavourSomeValues) {
  Xoshiro256StarStar generator(1, 2, 3, 4);
  const uint64_t bound = 3ULL << 62;
  EXPECT_EQ(generator.below(bound), 12129692233975919718ULL);
  EXPECT_EQ(generator.below(bound), 7946335754698169082ULL);
}

TEST(ForecastGenerator, BoundedDrawStaysBelowItsBound) {
  Xoshiro256StarStar generator(42);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 3000; ++i) {
    const uint64_t value = generator.below(3);
    ASSERT_LT(value, 3U);
    ++seen[value];
  }
  for (const int count : seen) EXPECT_GT(count, 800);
  EXPECT_EQ(generator.below(1), 0U);
}

// FNV-1a's published values for "" and "a".
TEST(ForecastGenerator, HashIsFnv1a) {
  EXPECT_EQ(HashBytes(kFnvOffset, "", 0), 0xcbf29ce484222325ULL);
  EXPECT_EQ(HashBytes(kFnvOffset, "a", 1), 0xaf63dc4c8601ec8cULL);
}

// 2027-01-06, a Wednesday; its week ends on Sunday 2027-01-10.
const int64_t kAsOf = DayNumberOf({2027, 1, 6});
const int64_t kSundayOfAsOfWeek = DayNumberOf({2027, 1, 10});

std::vector<PaceWeek> WeeksOf(const std::vector<double>& hours) {
  std::vector<PaceWeek> weeks;
  for (size_t i = 0; i < hours.size(); ++i)
    weeks.push_back({"w" + std::to_string(i), kAsOf - 7 * static_cast<int64_t>(hours.size() - i), hours[i]});
  return weeks;
}

ForecastInput InputOf(const std::vector<double>& hours, double remaining,
                      std::optional<int64_t> lastCompletion = std::nullopt, int64_t asOf = kAsOf) {
  return {asOf, WeeksOf(hours), remaining, lastCompletion, 0};
}

TEST(ForecastDays, ARunOfKWeeksEndsOnTheKthSundayAfterTheAsOfWeek) {
  EXPECT_EQ(DayAfterWeeks(kAsOf, 1), kSundayOfAsOfWeek + 7);
  EXPECT_EQ(DayAfterWeeks(kAsOf, 3), kSundayOfAsOfWeek + 21);
  // Monday and Sunday of one week give the same days.
  EXPECT_EQ(DayAfterWeeks(DayNumberOf({2027, 1, 4}), 2), DayAfterWeeks(DayNumberOf({2027, 1, 10}), 2));
  // 9999-12-31 is a Friday: the week holding it ends in the year 10000.
  const int64_t lastWeek = DayNumberOf({9999, 12, 20});
  EXPECT_EQ(MostWeeksAfter(lastWeek), 0U);
  EXPECT_EQ(DayAfterWeeks(lastWeek, 1), std::nullopt);
  EXPECT_EQ(DayAfterWeeks(DayNumberOf({9999, 12, 13}), 1), DayNumberOf({9999, 12, 26}));
}

struct ConstantPace {
  double hours;
  size_t weeks;
  double remaining;
  uint64_t weeksNeeded;
};

class ConstantThroughput : public testing::TestWithParam<ConstantPace> {};

// Every week alike: every run draws the same hours, and so ends on the day
// of the straight line.
TEST_P(ConstantThroughput, GivesEveryRunTheStraightLinesDay) {
  const ConstantPace& pace = GetParam();
  const Forecast forecast = MakeForecast(InputOf(std::vector<double>(pace.weeks, pace.hours), pace.remaining));
  ASSERT_EQ(forecast.state, ForecastState::Dated);
  EXPECT_EQ(forecast.pace, pace.hours);
  const std::optional<int64_t> day = DayAfterWeeks(kAsOf, pace.weeksNeeded);
  EXPECT_EQ(forecast.paceDay, day);
  for (const std::optional<int64_t>& odds : forecast.oddsDays) EXPECT_EQ(odds, day);
}

INSTANTIATE_TEST_SUITE_P(Paces, ConstantThroughput,
                         testing::Values(ConstantPace{4.0, 12, 30.0, 8}, ConstantPace{4.0, 12, 28.0, 7},
                                         ConstantPace{2.5, 1, 2.5, 1}, ConstantPace{0.5, 520, 1000.0, 2000}));

// The exact chance that a run needs each count of weeks, by enumerating
// every sequence of draws up to `mostDraws`; what is left over needs more.
std::map<uint64_t, double> ExactWeeks(const std::vector<double>& hours, double remaining, int mostDraws) {
  std::map<uint64_t, double> chances;
  const double each = 1.0 / static_cast<double>(hours.size());
  const std::function<void(double, int, double)> draw = [&](double done, int draws, double chance) {
    if (done >= remaining) {
      chances[static_cast<uint64_t>(draws)] += chance;
      return;
    }
    if (draws == mostDraws) return;
    for (const double week : hours) draw(done + week, draws + 1, chance * each);
  };
  draw(0, 0, 1.0);
  return chances;
}

// Five standard deviations of a share of kForecastRuns runs: a share this
// far from its chance comes once in some 3.5 million.
double Tolerance(double chance) {
  return 5.0 * std::sqrt(chance * (1.0 - chance) / kForecastRuns) + 1.0 / kForecastRuns;
}

struct SmallCase {
  const char* name;
  std::vector<double> hours;
  double remaining;
  int mostDraws;  // enough that the rest lies beyond the 95 % share
};

void PrintTo(const SmallCase& small, std::ostream* os) { *os << small.name; }

class AgainstExactCount : public testing::TestWithParam<SmallCase> {};

TEST_P(AgainstExactCount, SharesOfTheRunsAgreeWithTheExactChances) {
  const SmallCase& small = GetParam();
  const std::map<uint64_t, double> exact = ExactWeeks(small.hours, small.remaining, small.mostDraws);
  const std::vector<uint64_t> runs =
      WeeksOfRuns(small.hours, small.remaining, MostWeeksAfter(kAsOf), 12345, kForecastRuns);
  std::map<uint64_t, double> seen;
  for (const uint64_t weeks : runs) seen[weeks] += 1.0 / kForecastRuns;
  for (const auto& [weeks, chance] : exact) EXPECT_NEAR(seen[weeks], chance, Tolerance(chance)) << weeks << " weeks";

  // Each share's day is one that the exact chances allow, within the same
  // sampling error: where the chance up to a week lies that close to the
  // share, either that week or the next may be drawn.
  const Forecast forecast = MakeForecast(InputOf(small.hours, small.remaining));
  ASSERT_EQ(forecast.state, ForecastState::Dated);
  for (size_t odds = 0; odds < kForecastOdds.size(); ++odds) {
    const double share = kForecastOdds[odds] / 100.0;
    std::vector<std::optional<int64_t>> allowed;
    double below = 0;
    for (const auto& [weeks, chance] : exact) {
      const double upTo = below + chance;
      if (upTo + Tolerance(upTo) >= share && below - Tolerance(below) < share)
        allowed.push_back(DayAfterWeeks(kAsOf, weeks));
      below = upTo;
    }
    ASSERT_FALSE(allowed.empty());
    ASSERT_LE(allowed.size(), 2U);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), forecast.oddsDays[odds]), allowed.end())
        << kForecastOdds[odds] << " %";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AgainstExactCount,
    testing::Values(
        // Two to four draws: 6/9 of the runs need two, 8/27 three, 1/27 four.
        SmallCase{"ThreeWeeksFourDraws", {1, 2, 3}, 4, 4},
        // A single busy week among idle ones: the weeks needed are
        // geometric, 1/3 of the runs done each week; 50 % by the 2nd week,
        // 85 % by the 5th, 95 % by the 8th (94.1 % by the 7th, too close to
        // the share to tell apart in 10,000 runs).
        SmallCase{"OneBusyWeek", {0, 0, 6}, 6, 12}));

TEST(ForecastOdds, OneBusyWeekSetsTheSharesFarApart) {
  const Forecast forecast = MakeForecast(InputOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}, 12));
  ASSERT_EQ(forecast.state, ForecastState::Dated);
  EXPECT_EQ(forecast.pace, 1.0);
  EXPECT_EQ(forecast.paceDay, DayAfterWeeks(kAsOf, 12));
  ASSERT_TRUE(forecast.oddsDays[0] && forecast.oddsDays[2]);
  EXPECT_GE(*forecast.oddsDays[2] - *forecast.oddsDays[0], 7 * 20);
}

TEST(ForecastOdds, TheSameInputGivesTheSameDaysAndAnotherSeedMayNot) {
  const ForecastInput input = InputOf({0, 1, 0, 3, 0, 0, 7, 0}, 40);
  EXPECT_EQ(MakeForecast(input).oddsDays, MakeForecast(input).oddsDays);
  const std::vector<double> hours{0, 1, 0, 3, 0, 0, 7, 0};
  EXPECT_NE(WeeksOfRuns(hours, 40, 100000, 1, 100), WeeksOfRuns(hours, 40, 100000, 2, 100));
}

struct Edge {
  const char* name;
  ForecastInput input;
  ForecastState state;
};

void PrintTo(const Edge& edge, std::ostream* os) { *os << edge.name; }

class ForecastEdges : public testing::TestWithParam<Edge> {};

TEST_P(ForecastEdges, SayWhyThereIsNoDate) {
  const Forecast forecast = MakeForecast(GetParam().input);
  EXPECT_EQ(forecast.state, GetParam().state);
  EXPECT_EQ(forecast.paceDay, std::nullopt);
  for (const std::optional<int64_t>& odds : forecast.oddsDays) EXPECT_EQ(odds, std::nullopt);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Edges, ForecastEdges,
    testing::Values(Edge{"NothingRemaining", InputOf({3, 4}, 0, kAsOf - 3), ForecastState::NothingRemaining},
                    Edge{"LessThanNothing", InputOf({3, 4}, -2), ForecastState::NothingRemaining},
                    Edge{"NoHoursDone", InputOf({0, 0, 0}, 5), ForecastState::NoPace},
                    Edge{"OnlyNegativeHours", InputOf({0, -1}, 5), ForecastState::NoPace},
                    Edge{"InfiniteRemaining", InputOf({3}, kInfinity), ForecastState::RemainingNotFinite},
                    Edge{"RemainingNotANumber", InputOf({3}, kNotANumber), ForecastState::RemainingNotFinite},
                    Edge{"InfinitePace", InputOf({3, kInfinity}, 5), ForecastState::PaceNotFinite},
                    Edge{"PaceNotANumber", InputOf({kNotANumber, 2}, 5), ForecastState::PaceNotFinite},
                    Edge{"PaceTooSlowForTheCarriedDays", InputOf({1}, 1e9), ForecastState::Dated},
                    Edge{"NoWeekLeftInTheCarriedDays", InputOf({1}, 1, std::nullopt, DayNumberOf({9999, 12, 28})),
                         ForecastState::Dated}));

TEST(ForecastEdgesKept, NothingRemainingKeepsTheLastCompletion) {
  EXPECT_EQ(MakeForecast(InputOf({3}, 0, kAsOf - 3)).lastCompletionDay, kAsOf - 3);
  EXPECT_EQ(MakeForecast(InputOf({3}, 0)).lastCompletionDay, std::nullopt);
}

// Runs that a slow pace leaves short near the end of the carried days are
// out of reach; the ones within reach still count.
TEST(ForecastEdgesKept, RunsPastTheCarriedDaysAreOutOfReach) {
  // Two of four weeks of one hour each: 11/16 of the runs are done in time,
  // after two to four weeks; the rest, fewer than half, are out of reach.
  const std::vector<uint64_t> runs = WeeksOfRuns({0, 1}, 2, 4, 9, 1000);
  size_t outOfReach = 0;
  for (const uint64_t weeks : runs) {
    if (weeks == kOutOfReach) {
      ++outOfReach;
    } else {
      EXPECT_GE(weeks, 2U);
      EXPECT_LE(weeks, 4U);
    }
  }
  EXPECT_NEAR(static_cast<double>(outOfReach) / 1000, 5.0 / 16, 0.08);
}

// Once more than half of the runs are out of reach, no share is reached.
TEST(ForecastEdgesKept, MostRunsOutOfReachGiveNoDays) {
  const Forecast forecast = MakeForecast(InputOf({0, 0, 0, 1}, 1, std::nullopt, DayNumberOf({9999, 12, 6})));
  ASSERT_EQ(forecast.state, ForecastState::Dated);
  EXPECT_EQ(MostWeeksAfter(DayNumberOf({9999, 12, 6})), 2U);
  // Done within two weeks: 7/16 of the runs, short of every share.
  for (const std::optional<int64_t>& odds : forecast.oddsDays) EXPECT_EQ(odds, std::nullopt);
  EXPECT_EQ(forecast.paceDay, std::nullopt);
}

}  // namespace
}  // namespace varnolt::analysis
