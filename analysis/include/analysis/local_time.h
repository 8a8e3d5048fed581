#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include <wx/datetime.h>

#include "analysis/calendar_day.h"

namespace varnolt::analysis {

// A time of day on a calendar day, as the clocks of the local time zone
// (TZ, or the system's zone) show it.
struct LocalTime {
  CalendarDay date;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// The local time at `instant`, to the second, from the C library's zone
// data: the same data that instantOf reads, whatever the year.
LocalTime LocalTimeAt(const wxDateTime& instant);

// The local time at a date that the dependency made, as its own conversion
// shows it: the fields that its parsers read, where the C library's zone
// data and the dependency disagree (outside 1970 to 2037 it knows no
// daylight-saving time).
LocalTime LocalTimeOfParsed(const wxDateTime& parsed);

// Turns local times into instants, each by one rule whatever came before
// it: a local time that the clocks show twice is its first occurrence, and
// one that they skip is read with the UTC offset in force before the gap.
// The offsets come from the C library (localtime_r), probed around each
// local time; the stretch of constant offset found around one is kept, so
// that the local times that fall inside it later cost no probe. The zone
// must not change while a converter is in use.
class LocalTimeConverter {
 public:
  // A converter for one thread; where converters of several threads run at
  // once, they share `dependencyLock`, which each holds while it calls the
  // dependency's date code, whose threads' safety it does not promise.
  explicit LocalTimeConverter(std::mutex* dependencyLock = nullptr) : dependencyLock_(dependencyLock) {}

  wxDateTime instantOf(const LocalTime& time);
  // Runs `call` of the dependency's date code under the lock, if any.
  template <typename Call>
  auto withDependency(Call&& call) {
    if (dependencyLock_ == nullptr) return call();
    std::lock_guard<std::mutex> hold(*dependencyLock_);
    return call();
  }

 private:
  // The local times from `start` up to `end`, in seconds as if they were
  // UTC, that the rule reads with one offset.
  struct OffsetWindow {
    int64_t start;
    int64_t end;
    int64_t offset;
  };
  const OffsetWindow* windowHolding(int64_t local) const;

  // By start; two may overlap where no offset changes, never disagree.
  std::map<int64_t, OffsetWindow> windows_;
  const OffsetWindow* last_ = nullptr;
  std::mutex* dependencyLock_;
};

// The local calendar's days at their starts: local midnight, or where the
// clocks skip it, the converter's reading of it.
wxDateTime LocalMidnightOf(int64_t dayNumber, LocalTimeConverter& converter);
// The start of the day, week, month or year that holds `instant`.
wxDateTime StartOfLocal(const wxDateTime& instant, CalendarUnit unit, LocalTimeConverter& converter);
// The start of the day `count` units after the local day of `instant`, by
// the calendar: midnight stays midnight across a change of the clocks.
wxDateTime AdvanceLocal(const wxDateTime& instant, CalendarUnit unit, int64_t count, LocalTimeConverter& converter);

// The day number of the local date at `instant`.
int64_t LocalDayNumberAt(const wxDateTime& instant);

}  // namespace varnolt::analysis
