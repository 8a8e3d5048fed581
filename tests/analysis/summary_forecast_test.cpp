// The forecast of each summary row one level below its top: its pace from
// the hours done in its whole sub-tree in the pace weeks, its remaining
// hours its own, its runs seeded by its figures alone, against days worked
// out by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/calendar_day.h"
#include "analysis/reported_outline.h"
#include "analysis/summary_table.h"
#include "analysis/task_texts.h"
#include "support/parsed_text.h"
#include "xml/parser.h"

namespace varnolt::analysis {
namespace {

// A Wednesday: its week begins on 2026-10-05 and ends on 2026-10-11; the
// four pace weeks begin on the Mondays from 2026-09-07 to 2026-09-28.
const int64_t kAsOf = DayNumberOf({2026, 10, 7});
const int64_t kSundayOfAsOfWeek = DayNumberOf({2026, 10, 11});
constexpr uint32_t kPaceWeeks = 4;

// A task of `effort` (two hours a unit), completed at noon of `day`.
std::string Done(const char* name, const char* effort, const char* day) {
  return std::string("<task effort='") + effort + "' completed='" + day + "T12:00:00'><name>" + name + "</name></task>";
}

std::string Open(const char* name, const char* effort) {
  return std::string("<task effort='") + effort + "'><name>" + name + "</name></task>";
}

// 2 h in each pace week, one of them two levels down; 1 h in the as-of
// week before the as-of day and 8 h before the pace weeks, neither of them
// pace; 10 h open.
const std::string kSteady = "<task effort='0'><name>Steady</name>" + Done("s1", "1", "2026-09-08") +
                            "<task effort='0'><name>deeper</name>" + Done("s2", "1", "2026-09-16") +
                            "</task>" + Done("s3", "1", "2026-09-23") + Done("s4", "1", "2026-10-04") +
                            Done("early", "4", "2026-08-20") + Done("this week", "0.5", "2026-10-06") +
                            Open("open", "5") + "</task>";
// 4 h a week; 4 h open and 2 h completed after the as-of day, open on it.
const std::string kBusy = "<task effort='0'><name>Busy</name>" + Done("b1", "2", "2026-09-07") +
                          Done("b2", "2", "2026-09-20") + Done("b3", "2", "2026-09-22") +
                          Done("b4", "2", "2026-09-29") + Open("open", "2") + Done("later", "1", "2026-10-09") +
                          "</task>";
// Everything done, the last on 2026-09-15.
const std::string kFinished = "<task effort='0'><name>Finished</name>" + Done("f1", "1", "2026-09-01") +
                              Done("f2", "1", "2026-09-15") + "</task>";
// 6 h open and nothing done in the pace weeks.
const std::string kIdle = "<task effort='0'><name>Idle</name>" + Done("i1", "1", "2026-07-01") +
                          Open("open", "3") + "</task>";

std::string OutlineOf(const std::string& rows) {
  return "<outline><task effort='0'><name>Top</name>" + rows + "</task></outline>";
}

// The table's rows see into the document, which goes with them.
struct Reported {
  xml::XmlElement outline;
  std::optional<Forecast> tops;
  SummaryTable table;
};

Reported ReportOf(const std::string& rows, uint32_t depth, size_t threads, TaskFilter period = {}) {
  const xml::XmlElement outline = support::ParsedText(OutlineOf(rows));
  ReportedOutline reported(outline, TaskFilter{wxDefaultDateTime, wxDefaultDateTime, false, 0}, false,
                           HistoryUnit::None, threads, {}, SummaryRequest{depth, period, HistoryUnit::None},
                           ForecastRequest{kAsOf, kPaceWeeks});
  return {outline, reported.tops().forecast, reported.takeSummary()};
}

// The forecast of the row named `name`, which must have one.
const Forecast& ForecastNamed(const SummaryTable& table, const std::string& name) {
  for (const RowForecast& row : table.forecasts) {
    if (std::string(TaskName(table.rows[row.row].task)) == name) return row.forecast;
  }
  ADD_FAILURE() << "no forecast of " << name;
  static const Forecast kNone;
  return kNone;
}

std::vector<double> HoursOf(const Forecast& forecast) {
  std::vector<double> hours;
  for (const PaceWeek& week : forecast.weeks) hours.push_back(week.hours);
  return hours;
}

void ExpectEveryDay(const Forecast& forecast, int64_t day) {
  ASSERT_EQ(forecast.state, ForecastState::Dated);
  EXPECT_EQ(forecast.paceDay, day);
  for (const std::optional<int64_t>& odds : forecast.oddsDays) EXPECT_EQ(odds, day);
}

TEST(SummaryForecast, AConstantPaceGivesEachRowItsStraightLinesDay) {
  for (const size_t threads : {size_t{1}, size_t{4}}) {
    SCOPED_TRACE(threads);
    const Reported reported = ReportOf(kSteady + kBusy, 1, threads);
    ASSERT_EQ(reported.table.forecasts.size(), 2u);
    const Forecast& steady = ForecastNamed(reported.table, "Steady");
    EXPECT_EQ(HoursOf(steady), (std::vector<double>{2, 2, 2, 2}));
    EXPECT_EQ(steady.remaining, 10);
    EXPECT_EQ(steady.hoursOfAsOfWeek, 1);
    EXPECT_EQ(steady.lastCompletionDay, DayNumberOf({2026, 10, 6}));
    // 10 h at 2 h a week: the fifth week after the as-of week.
    ExpectEveryDay(steady, kSundayOfAsOfWeek + 5 * 7);
    const Forecast& busy = ForecastNamed(reported.table, "Busy");
    EXPECT_EQ(HoursOf(busy), (std::vector<double>{4, 4, 4, 4}));
    // The 2 h completed after the as-of day were open on it: 6 h, two weeks.
    EXPECT_EQ(busy.remaining, 6);
    ExpectEveryDay(busy, kSundayOfAsOfWeek + 2 * 7);
    // The top's forecast is that of all its hours, as without the rows.
    ASSERT_TRUE(reported.tops);
    EXPECT_EQ(HoursOf(*reported.tops), (std::vector<double>{6, 6, 6, 6}));
    EXPECT_EQ(reported.tops->remaining, 16);
  }
}

TEST(SummaryForecast, ARowWithoutDatesSaysWhyAsTheTopDoes) {
  const Reported reported = ReportOf(kFinished + kIdle, 1, 1);
  const Forecast& finished = ForecastNamed(reported.table, "Finished");
  EXPECT_EQ(finished.state, ForecastState::NothingRemaining);
  EXPECT_EQ(finished.lastCompletionDay, DayNumberOf({2026, 9, 15}));
  const Forecast& idle = ForecastNamed(reported.table, "Idle");
  EXPECT_EQ(idle.state, ForecastState::NoPace);
  EXPECT_EQ(idle.remaining, 6);
  for (const Forecast* forecast : {&finished, &idle}) {
    EXPECT_EQ(forecast->paceDay, std::nullopt);
    for (const std::optional<int64_t>& odds : forecast->oddsDays) EXPECT_EQ(odds, std::nullopt);
  }
}

// Only the rows one level below the top have forecasts, in the rows'
// order; the deeper rows' hours count in theirs.
TEST(SummaryForecast, OnlyTheFirstLevelRowsHaveForecasts) {
  const Reported reported = ReportOf(kSteady + kIdle, 2, 1);
  ASSERT_EQ(reported.table.forecasts.size(), 2u);
  for (const RowForecast& row : reported.table.forecasts) EXPECT_EQ(reported.table.rows[row.row].level, 1u);
  EXPECT_LT(reported.table.forecasts[0].row, reported.table.forecasts[1].row);
  EXPECT_EQ(HoursOf(ForecastNamed(reported.table, "Steady")), (std::vector<double>{2, 2, 2, 2}));
  EXPECT_TRUE(ReportOf(kSteady + kIdle, 0, 1).table.forecasts.empty());
}

// Runs that draw weeks of different hours: the days come from the
// generator, seeded by the row's own figures, so that siblings, the runs
// the reading is split into and a period that leaves other rows out change
// nothing of them.
TEST(SummaryForecast, ARowsDaysDoNotDependOnItsSiblings) {
  const std::string uneven = "<task effort='0'><name>Uneven</name>" + Done("u1", "0.5", "2026-09-08") +
                             Done("u2", "3", "2026-09-15") + Done("u3", "1", "2026-09-28") + Open("open", "20") +
                             "</task>";
  const Forecast alone = ForecastNamed(ReportOf(uneven, 1, 1).table, "Uneven");
  ASSERT_EQ(alone.state, ForecastState::Dated);
  // Drawn, not a straight line: the shares' days lie apart.
  EXPECT_LT(alone.oddsDays[0], alone.oddsDays[2]);
  std::string many = kBusy + uneven + kSteady;
  // Enough sub-tasks of the top for the reading to split them into runs.
  for (int i = 0; i < 300; ++i) many += Done("filler", "1", "2026-09-30");
  // September's last two days hold completions of the fillers and of Busy
  // alone: the other rows are left out of the table, and so are their
  // forecasts.
  TaskFilter lastDays;
  LocalTimeConverter converter;
  lastDays.startDate = LocalMidnightOf(DayNumberOf({2026, 9, 29}), converter);
  lastDays.endDate = LocalMidnightOf(DayNumberOf({2026, 10, 1}), converter);
  for (const size_t threads : {size_t{1}, size_t{4}}) {
    SCOPED_TRACE(threads);
    const Reported reported = ReportOf(many, 1, threads);
    const SummaryTable& table = reported.table;
    EXPECT_EQ(table.forecasts.size(), 303u);
    const Forecast& beside = ForecastNamed(table, "Uneven");
    EXPECT_EQ(HoursOf(beside), HoursOf(alone));
    EXPECT_EQ(beside.oddsDays, alone.oddsDays);
    EXPECT_EQ(beside.paceDay, alone.paceDay);
    const Reported inPeriod = ReportOf(many, 1, threads, lastDays);
    const SummaryTable& period = inPeriod.table;
    EXPECT_EQ(period.forecasts.size(), 301u);
    for (const RowForecast& row : period.forecasts) {
      const std::string name(TaskName(period.rows[row.row].task));
      EXPECT_TRUE(name == "Busy" || name == "filler") << name;
    }
    // Busy keeps the pace of every completion, not of those in the period.
    EXPECT_EQ(HoursOf(ForecastNamed(period, "Busy")), (std::vector<double>{4, 4, 4, 4}));
  }
}

}  // namespace
}  // namespace varnolt::analysis
