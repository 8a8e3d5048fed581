#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/datetime.h>

#include "analysis/forecast.h"
#include "analysis/local_time.h"

namespace varnolt::analysis {

// The day that a forecast is made on and the whole ISO weeks before that
// day's week whose completed hours give the pace.
struct PaceWindow {
  int64_t asOfDay;  // day number of the local day
  uint32_t weeks;
};

// A completion that matters to a forecast: in one of the pace weeks, or
// after the as-of day, where its hours were still to do.
struct PaceHours {
  // The week's index, oldest first; the window's week count for after the
  // as-of day, one more for the as-of day's week up to that day.
  uint32_t place;
  double hours;
};

// What a reading of some of the tasks found for a forecast, in the order
// read, for the tally to take in with the rest in document order.
struct PaceFindings {
  std::vector<PaceHours> placed;
  std::optional<wxLongLong_t> latestDone;  // the last completion up to the end of the as-of day
};

// Adds up the own hours of completed tasks by pace week, and those
// completed after the as-of day, which were open on it. A completion is
// placed by comparing its instant with the weeks' first instants, found
// once here: a task costs a comparison or two, not a local date of its own.
class PaceTally {
 public:
  PaceTally(const PaceWindow& window, LocalTimeConverter& converter);
  // A tally of the same weeks with nothing taken in yet: that of one part of
  // the outline, whose weeks are found once for all.
  PaceTally emptied() const;

  // May be called on several threads at once, each with findings of its own.
  void note(const wxDateTime& completedOn, double hours, PaceFindings& into) const;
  void takeIn(const PaceFindings& found);

  const PaceWindow& window() const { return window_; }
  // The first day of each pace week, oldest first.
  int64_t firstDayOfWeek(uint32_t index) const;
  const std::vector<double>& weekHours() const { return weekHours_; }
  // The same, each with its label and first day.
  std::vector<PaceWeek> paceWeeks() const;
  double hoursAfterAsOf() const { return hoursAfterAsOf_; }
  // Those of the as-of day's week up to the end of that day, in no pace week.
  double hoursOfAsOfWeek() const { return hoursOfAsOfWeek_; }
  // The local day of the last completion up to the as-of day, if any.
  std::optional<int64_t> lastCompletionDay() const;

 private:
  PaceWindow window_;
  int64_t firstDay_;                       // of the oldest pace week
  std::vector<wxLongLong_t> weekStarts_;   // each week's first instant, then that of the as-of day's week
  wxLongLong_t afterAsOf_;                 // the first instant after the as-of day
  std::vector<double> weekHours_;
  double hoursAfterAsOf_ = 0;
  double hoursOfAsOfWeek_ = 0;
  std::optional<wxLongLong_t> latestDone_;
};

// The forecast of the hours open on the as-of day: `remaining`, those still
// to do, and those of the tasks completed after that day, at the pace of
// the tally's weeks.
Forecast ForecastOf(const PaceTally& tally, double remaining);

}  // namespace varnolt::analysis
