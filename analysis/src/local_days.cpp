#include "analysis/local_days.h"

#include "analysis/local_time.h"

namespace varnolt::analysis {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDivide(int64_t value, int64_t divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

wxDateTime InstantAt(int64_t seconds) { return wxDateTime(wxLongLong(seconds) * 1000); }

bool ShowsAt(const LocalTime& time, const CalendarDay& date, int32_t hour, int32_t minute,
             int32_t second) {
  return time.date.year == date.year && time.date.month == date.month && time.date.day == date.day &&
         time.hour == hour && time.minute == minute && time.second == second;
}

}  // namespace

CalendarDay LocalDays::dayOf(const wxDateTime& instant) { return timeOf(instant).date; }

LocalTime LocalDays::timeOf(const wxDateTime& instant) {
  const int64_t seconds = FloorDivide(instant.GetValue().GetValue(), 1000);
  Day& kept = days_[static_cast<uint64_t>(FloorDivide(seconds, kSecondsPerDay)) % kPlaces];
  if (seconds >= kept.first && seconds <= kept.last) {
    const auto intoDay = static_cast<int32_t>(seconds - kept.first);
    return {kept.date, intoDay / 3600, intoDay / 60 % 60, intoDay % 60};
  }
  const LocalTime local = LocalTimeAt(instant);
  // Where the day kept one offset, it began that many seconds before and
  // ends a day after. A change of offset within it shows at its first or
  // its last second: no two changes in the zone data come closer than 95
  // hours, so none can go and come back within one day.
  const int64_t first = seconds - (int64_t{local.hour} * 3600 + int64_t{local.minute} * 60 + local.second);
  const int64_t last = first + kSecondsPerDay - 1;
  if (ShowsAt(LocalTimeAt(InstantAt(first)), local.date, 0, 0, 0) &&
      ShowsAt(LocalTimeAt(InstantAt(last)), local.date, 23, 59, 59)) {
    kept = {first, last, local.date};
  }
  return local;
}

}  // namespace varnolt::analysis
