#include "analysis/local_time.h"

#include <time.h>

#include <algorithm>
#include <optional>

namespace varnolt::analysis {

namespace {

const int64_t kSecondsPerDay = 86400;
// More than any UTC offset a zone can name, the rules of TZ included.
const int64_t kLargestOffset = 25 * 3600;
// No two changes of offset in the zone data come closer than 95 hours (the
// closest: Freetown, 1939), so probes two days apart see every stretch of
// one offset, and a local time has at most one change within its reach of
// kLargestOffset on either side.
const int64_t kProbeStep = 2 * kSecondsPerDay;
// Where a zone keeps one offset for years, the stretch kept ends here.
const int64_t kSearchReach = 400 * kSecondsPerDay;
// About two million years either way: far past any date that is written,
// and well inside the milliseconds of an instant and the years of the C
// library.
const int64_t kLargestSeconds = int64_t{1} << 46;

int64_t SecondsOf(const LocalTime& time) {
  return DayNumberOf(time.date) * kSecondsPerDay + int64_t{time.hour} * 3600 + int64_t{time.minute} * 60 +
         time.second;
}

int64_t FloorDivide(int64_t value, int64_t divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

std::optional<int64_t> OffsetAt(int64_t instant) {
  const time_t seconds = static_cast<time_t>(instant);
  struct tm parts;
  if (localtime_r(&seconds, &parts) == nullptr) return std::nullopt;
  return parts.tm_gmtoff;
}

wxDateTime InstantFromSeconds(int64_t seconds) { return wxDateTime(wxLongLong(seconds) * 1000); }

// Where the dependency's own conversion is all there is.
wxDateTime InstantByTheDependency(const LocalTime& time) {
  wxDateTime instant;
  instant.Set(static_cast<wxDateTime::wxDateTime_t>(time.date.day), static_cast<wxDateTime::Month>(time.date.month - 1),
              time.date.year, static_cast<wxDateTime::wxDateTime_t>(time.hour),
              static_cast<wxDateTime::wxDateTime_t>(time.minute), static_cast<wxDateTime::wxDateTime_t>(time.second));
  return instant;
}

// The offset that the rule reads `local` with, and an instant that has it
// near `local`.
struct Reading {
  int64_t offset;
  int64_t instant;
};

std::optional<Reading> ReadingOf(int64_t local) {
  const int64_t early = local - kLargestOffset;
  const int64_t late = local + kLargestOffset;
  const std::optional<int64_t> before = OffsetAt(early);
  const std::optional<int64_t> after = OffsetAt(late);
  if (!before || !after) return std::nullopt;
  if (*before == *after) return Reading{*before, early};
  // One change lies between. With the earlier offset, the clocks show the
  // time before the change, or they skip it; only else is it the later's.
  if (OffsetAt(local - *before) == before || OffsetAt(local - *after) != after) return Reading{*before, early};
  return Reading{*after, late};
}

// The end of a stretch of one offset, walked from `inside` towards
// `direction` (1 or -1): the first or last second with the offset, and the
// neighbour's offset, or none where the walk stopped before any change.
struct Edge {
  int64_t instant;
  std::optional<int64_t> neighbourOffset;
};

Edge NarrowChange(int64_t inside, int64_t outside, std::optional<int64_t> outsideOffset, int64_t offset) {
  while (outside - inside > 1 || inside - outside > 1) {
    const int64_t middle = inside + (outside - inside) / 2;
    const std::optional<int64_t> found = OffsetAt(middle);
    if (found == offset) {
      inside = middle;
    } else {
      outside = middle;
      outsideOffset = found;
    }
  }
  return {inside, outsideOffset};
}

Edge FindEdge(int64_t from, int64_t offset, int64_t direction) {
  int64_t inside = from;
  while ((inside - from) * direction < kSearchReach) {
    const int64_t probe = inside + direction * kProbeStep;
    const std::optional<int64_t> found = OffsetAt(probe);
    if (!found) break;
    if (*found != offset) return NarrowChange(inside, probe, found, offset);
    inside = probe;
  }
  return {inside, std::nullopt};
}

}  // namespace

LocalTime LocalTimeAt(const wxDateTime& instant) {
  const time_t seconds = static_cast<time_t>(FloorDivide(instant.GetValue().GetValue(), 1000));
  struct tm parts;
  if (localtime_r(&seconds, &parts) == nullptr) return LocalTimeOfParsed(instant);
  return {{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday}, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

LocalTime LocalTimeOfParsed(const wxDateTime& parsed) {
  const wxDateTime::Tm parts = parsed.GetTm(wxDateTime::Local);
  return {{parts.year, parts.mon + 1, parts.mday}, parts.hour, parts.min, parts.sec};
}

const LocalTimeConverter::OffsetWindow* LocalTimeConverter::windowHolding(int64_t local) const {
  auto next = windows_.upper_bound(local);
  if (next == windows_.begin()) return nullptr;
  const OffsetWindow& window = std::prev(next)->second;
  return local < window.end ? &window : nullptr;
}

wxDateTime LocalTimeConverter::instantOf(const LocalTime& time) {
  const int64_t local = SecondsOf(time);
  if (last_ != nullptr && local >= last_->start && local < last_->end) return InstantFromSeconds(local - last_->offset);
  if (local < -kLargestSeconds || local > kLargestSeconds) return withDependency([&] { return InstantByTheDependency(time); });
  if (const OffsetWindow* known = windowHolding(local)) {
    last_ = known;
    return InstantFromSeconds(local - known->offset);
  }
  const std::optional<Reading> reading = ReadingOf(local);
  if (!reading) return withDependency([&] { return InstantByTheDependency(time); });

  // The local times that this offset alone can give: at a change, up to the
  // later of the two local readings of its instant (a repeated time is this
  // stretch's first occurrence, a skipped one this stretch's own); where the
  // walk stopped, every instant within reach of any offset has this one.
  const Edge first = FindEdge(reading->instant, reading->offset, -1);
  const Edge last = FindEdge(reading->instant, reading->offset, 1);
  OffsetWindow window;
  window.offset = reading->offset;
  window.start = first.neighbourOffset ? first.instant + std::max(*first.neighbourOffset, reading->offset)
                                       : first.instant + kLargestOffset;
  window.end = last.neighbourOffset ? last.instant + 1 + std::max(*last.neighbourOffset, reading->offset)
                                    : last.instant + 1 - kLargestOffset;
  if (local >= window.start && local < window.end) last_ = &windows_.insert_or_assign(window.start, window).first->second;
  return InstantFromSeconds(local - reading->offset);
}

wxDateTime LocalMidnightOf(int64_t dayNumber, LocalTimeConverter& converter) {
  LocalTime midnight;
  midnight.date = CalendarDayOf(dayNumber);
  return converter.instantOf(midnight);
}

int64_t LocalDayNumberAt(const wxDateTime& instant) { return DayNumberOf(LocalTimeAt(instant).date); }

wxDateTime StartOfLocal(const wxDateTime& instant, CalendarUnit unit, LocalTimeConverter& converter) {
  return LocalMidnightOf(FirstDayOf(LocalDayNumberAt(instant), unit), converter);
}

wxDateTime AdvanceLocal(const wxDateTime& instant, CalendarUnit unit, int64_t count, LocalTimeConverter& converter) {
  return LocalMidnightOf(DaysOn(LocalDayNumberAt(instant), unit, count), converter);
}

}  // namespace varnolt::analysis
