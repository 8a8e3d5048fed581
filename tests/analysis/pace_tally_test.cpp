// The tally of a forecast's pace, taken in the first reading: each
// completed task's hours in its week by the local calendar, those done
// after the as-of day among the remaining ones, on any count of threads as
// one reading in document order, whatever tasks the report shows.
#include "analysis/pace_tally.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/calendar_day.h"
#include "analysis/local_time.h"
#include "analysis/reported_outline.h"
#include "xml/parser.h"

namespace varnolt::analysis {
namespace {

// Completions on every day from 2026-08-01 to 2026-11-08, at the first and
// the last second of the day and at noon; the clocks go back in New York on
// 2026-11-01. Tenths: sums added in another order come out different.
std::string OutlineOf(int subTasks) {
  std::string xml = "<outline><task effort='0.3'><name>top</name>";
  const char* times[] = {"00:00:00", "23:59:59", "12:30:00"};
  const int64_t first = DayNumberOf({2026, 8, 1});
  for (int i = 0; i < subTasks; ++i) {
    const CalendarDay day = CalendarDayOf(first + i % 100);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%s", day.year, day.month, day.day, times[i % 3]);
    xml += "<task effort='" + std::to_string(i % 5) + "." + std::to_string(1 + i % 9) + "'";
    if (i % 4 != 0) xml += std::string(" completed='") + stamp + "'";
    xml += "><task effort='0.7'/></task>";
  }
  return xml + "</task></outline>";
}

xml::XmlElement Parse(const std::string& text) {
  xml::XmlParseResult result;
  const xml::XmlElement root = xml::parseXmlText(text.c_str(), xml::Utf8Lengths, &result);
  EXPECT_EQ(result.code, xml::XmlError::NoError);
  return root;
}

// The same by each task's local day, one task after the other.
struct ByDays {
  std::vector<double> weeks;
  double remaining = 0;
  double asOfWeek = 0;
  std::optional<int64_t> lastDone;
};

ByDays CountByDays(const xml::XmlElement& outline, int64_t asOf, uint32_t weeks) {
  ByDays counted;
  counted.weeks.assign(weeks, 0.0);
  const int64_t firstDay = FirstDayOf(asOf, CalendarUnit::Week) - 7 * int64_t{weeks};
  const OutlineFigures figures = ComputeTaskFigures(outline.childNamed("task"), kTopLevelDefaults);
  double after = 0;
  for (auto entry = figures.begin(); entry != figures.end(); ++entry) {
    if (!entry->figures.completedOn.IsValid()) continue;
    const int64_t day = LocalDayNumberAt(entry->figures.completedOn);
    const double hours = entry->figures.hoursNeeded;
    if (day > asOf) {
      after += hours;
      continue;
    }
    if (!counted.lastDone || day > *counted.lastDone) counted.lastDone = day;
    if (day >= firstDay + 7 * int64_t{weeks}) counted.asOfWeek += hours;
    if (day >= firstDay && day < firstDay + 7 * int64_t{weeks}) counted.weeks[(day - firstDay) / 7] += hours;
  }
  counted.remaining = SubtreeHoursOf(figures.topFigures()).remaining + after;
  return counted;
}

std::vector<double> HoursOf(const Forecast& forecast) {
  std::vector<double> hours;
  for (const PaceWeek& week : forecast.weeks) hours.push_back(week.hours);
  return hours;
}

TEST(PaceTally, PlacesEveryCompletionByItsLocalDayOnAnyCountOfThreads) {
  // The tests of this folder run in New York.
  const xml::XmlElement outline = Parse(OutlineOf(900));
  for (const int64_t asOf : {DayNumberOf({2026, 11, 4}), DayNumberOf({2026, 10, 12}), DayNumberOf({2026, 8, 20})}) {
    const ByDays expected = CountByDays(outline, asOf, 12);
    for (const size_t threads : {size_t{1}, size_t{4}}) {
      SCOPED_TRACE(std::to_string(asOf) + " on " + std::to_string(threads));
      const ReportedOutline reported(outline, TaskFilter{}, false, HistoryUnit::None, threads,
                                     {}, std::nullopt, ForecastRequest{asOf, 12});
      const Forecast& forecast = *reported.tops().forecast;
      EXPECT_EQ(HoursOf(forecast), expected.weeks);
      EXPECT_EQ(forecast.remaining, expected.remaining);
      EXPECT_EQ(forecast.hoursOfAsOfWeek, expected.asOfWeek);
      EXPECT_EQ(forecast.lastCompletionDay, expected.lastDone);
      EXPECT_EQ(forecast.weeks.front().firstDay, FirstDayOf(asOf, CalendarUnit::Week) - 7 * 12);
    }
  }
}

TEST(PaceTally, LabelsTheWeeksAsTheHistoryDoes) {
  const ReportedOutline reported(Parse(OutlineOf(10)), TaskFilter{}, false, HistoryUnit::None, 1,
                                 {}, std::nullopt, ForecastRequest{DayNumberOf({2027, 1, 6}), 3});
  std::vector<std::string> labels;
  for (const PaceWeek& week : reported.tops().forecast->weeks) labels.push_back(week.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"2026-W51", "2026-W52", "2026-W53"}));
}

// The pace is the tops' own, as the remaining hours are: a report that
// shows only some tasks has the same forecast.
TEST(PaceTally, CountsTheTasksThatTheReportDoesNotShow) {
  const xml::XmlElement outline = Parse(OutlineOf(300));
  const ForecastRequest request{DayNumberOf({2026, 11, 4}), 8};
  const ReportedOutline all(outline, TaskFilter{}, false, HistoryUnit::None, 2, {}, std::nullopt, request);
  TaskFilter topOnly;
  topOnly.depth = 0;
  const ReportedOutline shallow(outline, topOnly, false, HistoryUnit::Week, 2, {}, std::nullopt, request);
  EXPECT_EQ(HoursOf(*shallow.tops().forecast), HoursOf(*all.tops().forecast));
  EXPECT_EQ(shallow.tops().forecast->oddsDays, all.tops().forecast->oddsDays);
}

// Before the first completion every task is open and no week has a pace.
TEST(PaceTally, AsOfBeforeTheFirstCompletion) {
  const xml::XmlElement outline = Parse(OutlineOf(300));
  const ReportedOutline reported(outline, TaskFilter{}, false, HistoryUnit::None, 2,
                                 {}, std::nullopt, ForecastRequest{DayNumberOf({2026, 7, 31}), 12});
  const Forecast& forecast = *reported.tops().forecast;
  EXPECT_EQ(forecast.state, ForecastState::NoPace);
  EXPECT_EQ(forecast.lastCompletionDay, std::nullopt);
  EXPECT_EQ(HoursOf(forecast), std::vector<double>(12, 0.0));
  const SubtreeHours top = SubtreeHoursOf(reported.tops().entries.front().figures);
  EXPECT_NEAR(forecast.remaining, top.total, 1e-9 * top.total);
}

// With every top, their remaining hours are added up; without a forecast
// there is none.
TEST(PaceTally, EveryTopsRemainingHoursAndNoForecastUnasked) {
  const xml::XmlElement outline =
      Parse("<outline><task effort='1'/><task effort='2' completed='2026-11-10T10:00:00'/><task effort='0.5'/>"
            "</outline>");
  const ReportedOutline every(outline, TaskFilter{}, true, HistoryUnit::None, 1,
                              {}, std::nullopt, ForecastRequest{DayNumberOf({2026, 11, 4}), 12});
  EXPECT_EQ(every.tops().forecast->remaining, 2.0 + 4.0 + 1.0);
  const ReportedOutline first(outline, TaskFilter{}, false, HistoryUnit::None, 1,
                              {}, std::nullopt, ForecastRequest{DayNumberOf({2026, 11, 12}), 12});
  EXPECT_EQ(first.tops().forecast->remaining, 2.0);
  EXPECT_EQ(first.tops().forecast->state, ForecastState::NoPace);
  const ReportedOutline unasked(outline, TaskFilter{}, true, HistoryUnit::None, 1);
  EXPECT_FALSE(unasked.tops().forecast.has_value());
}

}  // namespace
}  // namespace varnolt::analysis
