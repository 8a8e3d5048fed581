#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <wx/datetime.h>

#include "analysis/calendar_day.h"
#include "analysis/local_time.h"

namespace varnolt::analysis {

// The local calendar days and times of instants, as LocalTimeAt reads
// them, each day kept for the whole day that it was found in: a report
// shows the completion dates of few days over and over, and a day found
// costs three readings of the zone data where each date would cost one,
// each taking the C library's lock that every thread shares. A day kept had
// one offset from its first second to its last, so its times follow from
// its first second alone. The zone must not change while the days are in
// use.
class LocalDays {
 public:
  CalendarDay dayOf(const wxDateTime& instant);
  LocalTime timeOf(const wxDateTime& instant);

 private:
  // The instants of one local day, in whole seconds since 1970 UTC, both
  // ends included; none while `first` is after `last`.
  struct Day {
    int64_t first = 1;
    int64_t last = 0;
    CalendarDay date{};
  };
  // Each day found stands at the place of the UTC day of the instant that
  // found it: the days of almost three years, each in a place of its own.
  static constexpr size_t kPlaces = 1024;
  std::array<Day, kPlaces> days_;
};

}  // namespace varnolt::analysis
