/*
 * Places completed hours in the full local weeks before the as-of day's week, in that week up to
 * the end of the as-of day, or after that day. note() writes only to the findings it is given, and
 * takeIn() adds those to the tally, whose sums ForecastOf() then turns into a forecast.
 */
#include "analysis/pace_tally.h"

#include <algorithm>
#include <cstdio>

#include "analysis/calendar_day.h"

namespace varnolt::analysis {

namespace {

wxLongLong_t InstantOf(const wxDateTime& time) { return time.GetValue().GetValue(); }

}  // namespace

PaceTally::PaceTally(const PaceWindow& window, LocalTimeConverter& converter)
    : window_(window),
      firstDay_(FirstDayOf(window.asOfDay, CalendarUnit::Week) - 7 * int64_t{window.weeks}),
      afterAsOf_(InstantOf(LocalMidnightOf(window.asOfDay + 1, converter))),
      weekHours_(window.weeks, 0.0) {
  // One start more than there are weeks: the last is the Monday of the as-of day's own week, which
  // ends the last pace week and is there even for 0 weeks.
  for (uint32_t index = 0; index <= window.weeks; ++index)
    weekStarts_.push_back(InstantOf(LocalMidnightOf(firstDayOfWeek(index), converter)));
}

// Copies the week starts already worked out, so no converter is needed again.
PaceTally PaceTally::emptied() const {
  PaceTally tally = *this;
  tally.weekHours_.assign(window_.weeks, 0.0);
  tally.hoursAfterAsOf_ = 0;
  tally.hoursOfAsOfWeek_ = 0;
  tally.latestDone_.reset();
  return tally;
}

int64_t PaceTally::firstDayOfWeek(uint32_t index) const { return firstDay_ + 7 * int64_t{index}; }

void PaceTally::note(const wxDateTime& completedOn, double hours, PaceFindings& into) const {
  const wxLongLong_t instant = InstantOf(completedOn);
  // Tested first, so that work done after the as-of day never counts as the latest completion.
  if (instant >= afterAsOf_) {
    into.placed.push_back({window_.weeks, hours});
    return;
  }
  // Comes before the weeks are looked at, so that a completion older than all of them still counts
  // as the latest.
  if (!into.latestDone || instant > *into.latestDone) into.latestDone = instant;
  if (instant >= weekStarts_.back()) {
    into.placed.push_back({window_.weeks + 1, hours});
    return;
  }
  if (instant < weekStarts_.front()) return;
  // The first start after the instant, less one, is its week: an instant equal to start 1 finds
  // start 2 and goes to week 1.
  const auto next = std::upper_bound(weekStarts_.begin(), weekStarts_.end(), instant);
  into.placed.push_back({static_cast<uint32_t>(next - weekStarts_.begin() - 1), hours});
}

// The places past the last week have set meanings, so the findings must come from a tally with the
// same number of weeks.
void PaceTally::takeIn(const PaceFindings& found) {
  for (const PaceHours& placed : found.placed) {
    if (placed.place == window_.weeks) {
      hoursAfterAsOf_ += placed.hours;
    } else if (placed.place == window_.weeks + 1) {
      hoursOfAsOfWeek_ += placed.hours;
    } else {
      weekHours_[placed.place] += placed.hours;
    }
  }
  if (found.latestDone && (!latestDone_ || *found.latestDone > *latestDone_)) latestDone_ = found.latestDone;
}

std::vector<PaceWeek> PaceTally::paceWeeks() const {
  std::vector<PaceWeek> weeks;
  for (uint32_t index = 0; index < window_.weeks; ++index) {
    const int64_t monday = firstDayOfWeek(index);
    const IsoWeek week = IsoWeekOf(monday);
    char label[32];
    std::snprintf(label, sizeof label, "%04d-W%02d", week.year, week.week);
    weeks.push_back({label, monday, weekHours_[index]});
  }
  return weeks;
}

std::optional<int64_t> PaceTally::lastCompletionDay() const {
  if (!latestDone_) return std::nullopt;
  return LocalDayNumberAt(wxDateTime(wxLongLong(*latestDone_)));
}

// Hours done after the as-of day were still open on it, so they are added back: 10 remaining and 4
// done since make 14.
Forecast ForecastOf(const PaceTally& tally, double remaining) {
  return MakeForecast({tally.window().asOfDay, tally.paceWeeks(), remaining + tally.hoursAfterAsOf(),
                       tally.lastCompletionDay(), tally.hoursOfAsOfWeek()});
}

}  // namespace varnolt::analysis
