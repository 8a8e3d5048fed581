#include "chart_axes.h"

#include <cmath>
#include <cstdint>

#include "analysis/calendar_day.h"
#include "analysis/local_time.h"
#include "iso_local_time.h"

namespace varnolt::report {
namespace {

using analysis::CalendarUnit;

constexpr double kMaxHourSteps = 6;
constexpr double kMaxDateTicks = 9;
constexpr double kMillisecondsPerDay = 86400e3;

double RoundStep(double span) {
  const double least = span / kMaxHourSteps;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= least) return factor * power;
  }
  return 10.0 * power;
}

struct TickStep {
  CalendarUnit unit;
  int32_t count;
};

double NominalDays(const TickStep& step) {
  switch (step.unit) {
    case CalendarUnit::Day: return step.count;
    case CalendarUnit::Week: return 7.0 * step.count;
    case CalendarUnit::Month: return 30.44 * step.count;
    case CalendarUnit::Year: return 365.25 * step.count;
  }
  return step.count;
}

// The shortest step that gives no more marks than the axis holds. Steps of
// years go on in 1, 2 and 5 times powers of ten, as far as any date goes.
TickStep StepFor(double spanDays) {
  const TickStep shortSteps[] = {{CalendarUnit::Day, 1},   {CalendarUnit::Day, 2},   {CalendarUnit::Week, 1},
                                 {CalendarUnit::Week, 2},  {CalendarUnit::Month, 1}, {CalendarUnit::Month, 2},
                                 {CalendarUnit::Month, 3}, {CalendarUnit::Month, 6}};
  const auto fits = [spanDays](const TickStep& step) { return spanDays / NominalDays(step) + 1 <= kMaxDateTicks; };
  for (const TickStep& step : shortSteps) {
    if (fits(step)) return step;
  }
  for (int32_t power = 1;; power *= 10) {
    for (const int32_t factor : {1, 2, 5}) {
      const TickStep step{CalendarUnit::Year, factor * power};
      if (fits(step) || step.count >= 100000000) return step;
    }
  }
}

// The first day of a round date of `step` whose start is at or after
// `from`: months and years are counted from the first month and from year
// 0, so that every third month is always January, April, July and October.
int64_t FirstTickDay(const wxDateTime& from, const TickStep& step, analysis::LocalTimeConverter& converter) {
  int64_t day = analysis::FirstDayOf(analysis::LocalDayNumberAt(from), step.unit);
  if (analysis::LocalMidnightOf(day, converter) < from) day = analysis::DaysOn(day, step.unit, 1);
  const analysis::CalendarDay date = analysis::CalendarDayOf(day);
  int32_t offset = 0;
  if (step.unit == CalendarUnit::Month) offset = (date.month - 1) % step.count;
  if (step.unit == CalendarUnit::Year) offset = ((date.year % step.count) + step.count) % step.count;
  return offset == 0 ? day : analysis::DaysOn(day, step.unit, step.count - offset);
}

std::string LabelOf(const wxDateTime& tick, CalendarUnit unit) {
  const IsoLocalTime time(tick);
  std::string label(time.date());
  // The date ends in "-mm-dd"; a month drops the day, a year the month too.
  if (unit == CalendarUnit::Month) label.resize(label.size() - 3);
  if (unit == CalendarUnit::Year) label.resize(label.size() - 6);
  return label;
}

}  // namespace

std::vector<double> HourTicks(double low, double high) {
  low = std::fmin(low, 0.0);
  high = std::fmax(high, 0.0);
  if (high - low <= 0) high = low + 1;
  const double step = RoundStep(high - low);
  std::vector<double> ticks;
  const double first = std::floor(low / step);
  const double last = std::ceil(high / step);
  for (double index = first; index <= last; ++index) ticks.push_back(index * step);
  return ticks;
}

double DaysBetween(const wxDateTime& from, const wxDateTime& to) {
  return (to - from).GetMilliseconds().ToDouble() / kMillisecondsPerDay;
}

std::vector<DateTick> DateTicks(const wxDateTime& from, const wxDateTime& to) {
  const TickStep step = StepFor(DaysBetween(from, to));
  analysis::LocalTimeConverter converter;
  std::vector<DateTick> ticks;
  for (int64_t day = FirstTickDay(from, step, converter);; day = analysis::DaysOn(day, step.unit, step.count)) {
    const wxDateTime tick = analysis::LocalMidnightOf(day, converter);
    if (tick > to) return ticks;
    ticks.push_back({tick, LabelOf(tick, step.unit)});
  }
}

}  // namespace varnolt::report
