/*
 * Turns the text that names a period into its first and last calendar day, both included, and such
 * a pair into two instants. ParsePeriod tries the words relative to the caller's today first, then
 * the written forms, and passes on only a period with both ends among the carried days. BoundsOf
 * takes such a period to a converter for its instants.
 */
#include "analysis/calendar_period.h"

#include <string>

#include "analysis/carried_days.h"

namespace varnolt::analysis {

namespace {

CalendarDay DayAfter(const CalendarDay& day, int64_t days) { return CalendarDayOf(DayNumberOf(day) + days); }

CalendarPeriod Days(int64_t first, int64_t last) { return {CalendarDayOf(first), CalendarDayOf(last)}; }

CalendarPeriod Month(int32_t year, int32_t month) { return {{year, month, 1}, {year, month, DaysInMonth(year, month)}}; }

CalendarPeriod Year(int32_t year) { return {{year, 1, 1}, {year, 12, 31}}; }

std::optional<CalendarPeriod> IsoWeekPeriod(int32_t year, int32_t week) {
  // Week 53 passes only in a year that has one. Week 3 starts 14 days after the first ISO Monday,
  // which may itself lie in the year before.
  if (week < 1 || week > IsoWeeksIn(year)) return std::nullopt;
  const int64_t first = FirstIsoMondayOf(year) + 7 * int64_t{week - 1};
  return Days(first, first + 6);
}

CalendarPeriod WeekOf(int64_t day) {
  const int64_t monday = FirstDayOf(day, CalendarUnit::Week);
  return Days(monday, monday + 6);
}

// The number that `count` digits at `at` of `text` write, or none.
std::optional<int32_t> Digits(std::string_view text, size_t at, size_t count) {
  // Text that is too short gives none here, so callers may ask for digits before they check the
  // length.
  if (at + count > text.size()) return std::nullopt;
  int32_t value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsDay(const CalendarDay& day) {
  // The month is tested first, so that DaysInMonth is asked only about months 1 to 12.
  return day.month >= 1 && day.month <= 12 && day.day >= 1 && day.day <= DaysInMonth(day.year, day.month);
}

// "YYYY-MM-DD", exactly.
std::optional<CalendarDay> ReadDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  if (!year || !month || !day) return std::nullopt;
  const CalendarDay read{*year, *month, *day};
  if (!IsDay(read)) return std::nullopt;
  return read;
}

std::optional<CalendarPeriod> ReadRange(std::string_view text) {
  const size_t dots = text.find("..");
  if (dots == std::string_view::npos) return std::nullopt;
  const auto first = ReadDay(text.substr(0, dots)), last = ReadDay(text.substr(dots + 2));
  // Equal ends make a period of one day; a range that runs backwards is refused.
  if (!first || !last || DayNumberOf(*last) < DayNumberOf(*first)) return std::nullopt;
  return CalendarPeriod{*first, *last};
}

std::optional<CalendarPeriod> ReadWrittenPeriod(std::string_view text) {
  const auto year = Digits(text, 0, 4);
  if (!year) return std::nullopt;
  if (text.size() == 4) return Year(*year);
  if (text.size() == 7 && text[4] == '-') {
    const auto month = Digits(text, 5, 2);
    if (!month || *month < 1 || *month > 12) return std::nullopt;
    return Month(*year, *month);
  }
  if (text.size() == 8 && text[4] == '-' && text[5] == 'W') {
    const auto week = Digits(text, 6, 2);
    if (!week) return std::nullopt;
    return IsoWeekPeriod(*year, *week);
  }
  // A range also begins with four digits, so it gets past the year check, and its 22 characters
  // match none of the shorter forms.
  return ReadRange(text);
}

std::optional<CalendarPeriod> ReadPeriod(std::string_view text, const CalendarDay& today) {
  const int64_t day = DayNumberOf(today);
  if (text == "today") return Days(day, day);
  if (text == "yesterday") return Days(day - 1, day - 1);
  if (text == "this-week") return WeekOf(day);
  if (text == "last-week") return WeekOf(day - 7);
  if (text == "this-month") return Month(today.year, today.month);
  // January has no month before it in its own year: from January 2024 this gives December 2023.
  if (text == "last-month") return today.month == 1 ? Month(today.year - 1, 12) : Month(today.year, today.month - 1);
  if (text == "this-year") return Year(today.year);
  if (text == "last-year") return Year(today.year - 1);
  return ReadWrittenPeriod(text);
}

}  // namespace

std::optional<CalendarPeriod> ParsePeriod(std::string_view text, const CalendarDay& today) {
  const std::optional<CalendarPeriod> period = ReadPeriod(text, today);
  // Both ends are tested, as a year or week may begin on a carried day and end past the last one.
  if (!period || !IsCarriedDay(period->first) || !IsCarriedDay(period->last)) return std::nullopt;
  return period;
}

PeriodBounds BoundsOf(const CalendarPeriod& period, LocalTimeConverter& converter) {
  LocalTime start;
  start.date = period.first;
  LocalTime next;
  // Converting the next midnight, not adding 24 hours to a start, keeps the end right on days when
  // the clocks change.
  next.date = DayAfter(period.last, 1);
  // The day's end is the last millisecond before the next day's midnight,
  // the finest step of an instant.
  return {converter.instantOf(start), converter.instantOf(next) - wxTimeSpan::Milliseconds(1)};
}

}  // namespace varnolt::analysis
