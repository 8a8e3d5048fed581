// The table of hours by project as the first reading tallies it: the hours
// of every task completed inside the period counted into the nearest row,
// rolled up to the tops, against sums worked out by hand.
#include "analysis/summary_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/calendar_period.h"
#include "analysis/reported_outline.h"
#include "analysis/task_texts.h"
#include "support/parsed_text.h"
#include "support/xml_error_print.h"
#include "xml/parser.h"

namespace varnolt::analysis {
namespace {

// March 2026 as --period=2026-03 bounds it: its first and last instants.
TaskFilter March() {
  LocalTimeConverter converter;
  const PeriodBounds bounds = BoundsOf(CalendarPeriod{{2026, 3, 1}, {2026, 3, 31}}, converter);
  return TaskFilter{bounds.first, bounds.last, true, std::nullopt};
}

struct ExpectedRow {
  uint32_t level;
  std::string name;
  double hours;
  uint32_t tasks;
};

struct TableCase {
  const char* what;
  std::string outline;
  bool allTops;
  uint32_t depth;
  TaskFilter period;
  std::vector<ExpectedRow> rows;  // the sums' row last, at level 0 named "sum"
};

SummaryTable TableOf(const xml::XmlElement& outline, bool allTops, const SummaryRequest& request, size_t threads) {
  ReportedOutline reported(outline, TaskFilter{wxDefaultDateTime, wxDefaultDateTime, false, 0}, allTops,
                           HistoryUnit::None, threads, {}, request);
  return reported.takeSummary();
}

// A task's effort is in days of two hours: effort='1.5' is 3 hours.
const TableCase kCases[] = {
    {"a completed task under an open project",
     "<outline><task effort='1'><name>T</name>"
     "<task effort='1'><name>A</name><task effort='1.5' completed='2026-03-10T10:00:00'><name>a1</name></task>"
     "<task effort='2'><name>a2</name></task></task>"
     "<task effort='1'><name>B</name></task></task></outline>",
     false, 1, TaskFilter{},
     {{0, "T", 3, 1}, {1, "A", 3, 1}, {1, "B", 0, 0}, {0, "sum", 3, 1}}},
    {"tasks at depth 5 under a depth-1 row",
     "<outline><task><name>T</name><task effort='0'><name>A</name><task><name>l2</name>"
     "<task effort='1' completed='2026-03-02T08:00:00'><name>l3</name><task><name>l4</name>"
     "<task effort='0.25' completed='2026-05-02T08:00:00'><name>l5</name></task></task></task></task></task>"
     "<task effort='0.5' completed='2026-03-03T08:00:00'><name>B</name></task></task></outline>",
     false, 1, TaskFilter{},
     {{0, "T", 3.5, 3}, {1, "A", 2.5, 2}, {1, "B", 1, 1}, {0, "sum", 3.5, 3}}},
    {"completions on the period's first and last second",
     "<outline><task><name>T</name><task><name>A</name>"
     "<task effort='1' completed='2026-02-28T23:59:59'><name>before</name></task>"
     "<task effort='2' completed='2026-03-01T00:00:00'><name>first</name></task>"
     "<task effort='4' completed='2026-03-31T23:59:59'><name>last</name></task>"
     "<task effort='8' completed='2026-04-01T00:00:00'><name>after</name></task></task></task></outline>",
     false, 1, March(),
     {{0, "T", 12, 2}, {1, "A", 12, 2}, {0, "sum", 12, 2}}},
    {"a project with nothing in the period but a sub-task with hours",
     "<outline><task><name>T</name>"
     "<task effort='3' completed='2026-02-10T10:00:00'><name>P</name>"
     "<task effort='2' completed='2026-03-15T10:00:00'><name>p1</name></task></task>"
     "<task effort='3' completed='2026-04-10T10:00:00'><name>R</name>"
     "<task effort='2' completed='2026-02-15T10:00:00'><name>r1</name></task></task></task></outline>",
     false, 1, March(),
     {{0, "T", 4, 1}, {1, "P", 4, 1}, {0, "sum", 4, 1}}},
    {"the top kept with nothing in the period",
     "<outline><task><name>T</name><task effort='1' completed='2026-02-10T10:00:00'><name>P</name></task>"
     "</task></outline>",
     false, 1, March(), {{0, "T", 0, 0}, {0, "sum", 0, 0}}},
    {"every top of three",
     "<outline><task effort='1' completed='2026-03-01T09:00:00'><name>T1</name>"
     "<task effort='2' completed='2026-03-02T09:00:00'><name>a</name></task></task>"
     "<task><name>T2</name><task effort='0.5'><name>b</name>"
     "<task effort='0.25' completed='2026-03-05T09:00:00'><name>b1</name></task></task></task>"
     "<task effort='3' completed='2026-01-05T09:00:00'><name>T3</name></task></outline>",
     true, 1, TaskFilter{},
     {{0, "T1", 6, 2}, {1, "a", 4, 1}, {0, "T2", 0.5, 1}, {1, "b", 0.5, 1}, {0, "T3", 6, 1},
      {0, "sum", 12.5, 4}}},
    {"every top of three in a period, the tops alone",
     "<outline><task effort='1' completed='2026-03-01T09:00:00'><name>T1</name>"
     "<task effort='2' completed='2026-03-02T09:00:00'><name>a</name></task></task>"
     "<task><name>T2</name><task effort='0.5'><name>b</name>"
     "<task effort='0.25' completed='2026-03-05T09:00:00'><name>b1</name></task></task></task>"
     "<task effort='3' completed='2026-01-05T09:00:00'><name>T3</name></task></outline>",
     true, 0, March(), {{0, "T1", 6, 2}, {0, "T2", 0.5, 1}, {0, "T3", 0, 0}, {0, "sum", 6.5, 3}}},
};

TEST(SummaryTable, RowsHoldTheHoursDoneInTheirSubTrees) {
  for (const TableCase& tableCase : kCases) {
    SCOPED_TRACE(tableCase.what);
    const xml::XmlElement outline = support::ParsedText(tableCase.outline);
    const SummaryTable table = TableOf(outline, tableCase.allTops, {tableCase.depth, tableCase.period}, 1);
    ASSERT_EQ(table.rows.size() + 1, tableCase.rows.size());
    for (size_t index = 0; index < table.rows.size(); ++index) {
      const SummaryRow& row = table.rows[index];
      const ExpectedRow& expected = tableCase.rows[index];
      EXPECT_EQ(row.level, expected.level) << expected.name;
      EXPECT_EQ(TaskName(row.task), expected.name);
      EXPECT_EQ(row.done.hours, expected.hours) << expected.name;
      EXPECT_EQ(row.done.tasks, expected.tasks) << expected.name;
    }
    EXPECT_EQ(table.totalDone.hours, tableCase.rows.back().hours);
    EXPECT_EQ(table.totalDone.tasks, tableCase.rows.back().tasks);
  }
}

// The figures of a row are its sub-tree's, as the report has them, and the
// sums' row adds up the tops'.
TEST(SummaryTable, RowsCarryTheirSubTreesFigures) {
  const xml::XmlElement outline = support::ParsedText(kCases[5].outline);
  const SummaryTable table = TableOf(outline, true, {1, TaskFilter{}}, 1);
  ASSERT_EQ(table.rows.size(), 5u);
  const SubtreeHours t2 = SubtreeHoursOf(table.rows[2].figures);
  // T2 (a top's 2 h, open) > b (1 h, open) > b1 (0.5 h, done).
  EXPECT_EQ(t2.total, 3.5);
  EXPECT_EQ(t2.spent, 0.5);
  EXPECT_EQ(t2.remaining, 3);
  EXPECT_EQ(table.tops, 3u);
  EXPECT_EQ(table.totalFigures.total, 6 + 3.5 + 6);
  EXPECT_EQ(table.totalFigures.spent, 6 + 0.5 + 6);
  EXPECT_EQ(table.totalFigures.percentCompleted, 12.5 / 15.5 * 100);
  EXPECT_EQ(table.rows[3].parent, 2u);
  EXPECT_EQ(table.rows[2].parent, kNoRow);
}

// A top of `subTasks` sub-tasks, enough for the reading to split them into
// runs on several threads, each with a sub-task of its own now and then.
// Tenths have no exact double: sums added in another order come out
// different.
std::string TopOf(const std::string& name, int subTasks) {
  std::string xml = "<task effort='0.3' completed='2026-03-20T10:00:00'><name>" + name + "</name>";
  for (int i = 0; i < subTasks; ++i) {
    xml += "<task effort='" + std::to_string(i % 7) + "." + std::to_string(1 + i % 9) + "'";
    if (i % 3 != 0)
      xml += " completed='2026-0" + std::to_string(1 + i % 5) + "-1" + std::to_string(i % 9) + "T10:00:00'";
    xml += ">";
    if (i % 4 == 0) xml += "<task effort='0.7' completed='2026-04-0" + std::to_string(1 + i % 9) + "T08:00:00'/>";
    xml += "</task>";
  }
  return xml + "</task>";
}

void ExpectSameWork(const DoneWork& actual, const DoneWork& expected) {
  EXPECT_EQ(actual.tasks, expected.tasks);
  EXPECT_EQ(actual.hours, expected.hours);
  ASSERT_EQ(actual.periods.size(), expected.periods.size());
  for (size_t i = 0; i < actual.periods.size(); ++i) {
    EXPECT_EQ(actual.periods[i].period, expected.periods[i].period);
    EXPECT_EQ(actual.periods[i].tasks, expected.periods[i].tasks);
    EXPECT_EQ(actual.periods[i].hours, expected.periods[i].hours);
  }
}

// The very same doubles on one thread and on several, at every depth: the
// runs of sub-trees are added up in document order.
TEST(SummaryTable, TheSameOnAnyCountOfThreads) {
  const xml::XmlElement outline = support::ParsedText("<outline>" + TopOf("first", 900) + TopOf("second", 300) + "</outline>");
  for (const uint32_t depth : {0u, 1u, 2u}) {
    SCOPED_TRACE(depth);
    const SummaryRequest request{depth, March(), HistoryUnit::Week};
    const SummaryTable one = TableOf(outline, true, request, 1);
    const SummaryTable several = TableOf(outline, true, request, 4);
    ASSERT_EQ(one.rows.size(), several.rows.size());
    for (size_t i = 0; i < one.rows.size(); ++i) ExpectSameWork(several.rows[i].done, one.rows[i].done);
    ExpectSameWork(several.totalDone, one.totalDone);
  }
}

// The sums' row of each week or month is the history of the same outline
// and period: every task completed in it, at any depth. The columns run
// over the whole period, the weeks without work among them.
TEST(SummaryTable, ColumnsOfTheSumsAreTheHistoryRows) {
  const xml::XmlElement outline = support::ParsedText("<outline>" + TopOf("first", 700) + TopOf("second", 40) + "</outline>");
  for (const HistoryUnit unit : {HistoryUnit::Week, HistoryUnit::Month}) {
    for (const TaskFilter& period : {TaskFilter{}, March()}) {
      SCOPED_TRACE(static_cast<int>(unit));
      ReportedOutline history(outline, period, true, unit, 4);
      const std::vector<HistoryRow> rows = history.historyRows();
      const SummaryTable table = TableOf(outline, true, {1, period, unit}, 4);
      ASSERT_FALSE(rows.empty());
      ASSERT_GE(table.columns.size(), rows.size());
      size_t matched = 0;
      for (size_t column = 0; column < table.columns.size(); ++column) {
        const SummaryColumn& heading = table.columns[column];
        const auto work = std::find_if(table.totalDone.periods.begin(), table.totalDone.periods.end(),
                                       [&](const PeriodWork& one) { return one.period == heading.period; });
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const HistoryRow& one) { return one.period == heading.label; });
        const uint32_t tasks = work == table.totalDone.periods.end() ? 0 : work->tasks;
        const double hours = work == table.totalDone.periods.end() ? 0 : work->hours;
        if (row == rows.end()) {
          EXPECT_EQ(tasks, 0u) << heading.label;
          continue;
        }
        ++matched;
        EXPECT_EQ(row->firstDay, heading.firstDay) << heading.label;
        EXPECT_EQ(tasks, row->tasks) << heading.label;
        // Added up by row, then over the rows: the last bits may differ
        // from the history's sum in document order.
        EXPECT_NEAR(hours, row->hours, 1e-9 * std::fabs(row->hours)) << heading.label;
      }
      EXPECT_EQ(matched, rows.size());
    }
  }
}

}  // namespace
}  // namespace varnolt::analysis
