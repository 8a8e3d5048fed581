// What a report shows of an outline, read once: its top tasks with their
// figures, the sums over them and the history of the tasks shown, the same
// on any count of threads as one reading of every task in document order.
#include "analysis/reported_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/outline_totals.h"
#include "analysis/task_texts.h"
#include "support/xml_error_print.h"
#include "xml/parser.h"

namespace varnolt::analysis {
namespace {

// A top of `subTasks` sub-tasks, enough for the reading to split them into
// runs on several threads, each with a sub-task of its own now and then.
// Tenths have no exact double: sums added in another order come out
// different. The completions fall into a few weeks and months of 2026.
std::string TopOf(const std::string& name, int subTasks) {
  std::string xml = "<task effort='0.3'><name>" + name + "</name>";
  for (int i = 0; i < subTasks; ++i) {
    xml += "<task effort='" + std::to_string(i % 7) + "." + std::to_string(1 + i % 9) + "'";
    if (i % 3 != 0) xml += " completed='2026-03-" + std::to_string(10 + i % 15) + "T10:00:00'";
    xml += ">";
    if (i % 4 == 0) xml += "<task effort='0.7' completed='2026-04-0" + std::to_string(1 + i % 9) + "T08:00:00'/>";
    xml += "</task>";
  }
  return xml + "</task>";
}

xml::XmlElement Parse(const std::string& xml) {
  xml::XmlParseResult result;
  const xml::XmlElement root = xml::parseXmlText(xml.c_str(), xml::Utf8Lengths, &result);
  EXPECT_EQ(result.code, xml::XmlError::NoError);
  return root;
}

// The history as the tasks shown give it one by one in document order.
std::vector<HistoryRow> HistoryInOrder(const std::vector<OutlineFigures>& tops, HistoryUnit unit) {
  HistoryTally tally(unit);
  for (const OutlineFigures& top : tops) {
    ForEachShownTask(top, [&](const ShownTask& task) {
      if (task.figures.completedOn.IsValid()) tally.add(task.figures.completedOn, task.figures.hoursNeeded);
    });
  }
  return tally.rows();
}

void ExpectSameRows(const std::vector<HistoryRow>& actual, const std::vector<HistoryRow>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].period, expected[i].period);
    EXPECT_EQ(actual[i].tasks, expected[i].tasks) << actual[i].period;
    // Exactly: a history added up in another order would differ in its last bits.
    EXPECT_EQ(actual[i].hours, expected[i].hours) << actual[i].period;
    EXPECT_EQ(actual[i].cumulativeHours, expected[i].cumulativeHours) << actual[i].period;
  }
}

struct Selection {
  const char* name;
  TaskFilter filter;
};

// Each top in turn, each once, with the entries and the history that one
// reading of each top alone gives, whichever tasks are shown.
TEST(ReportedOutline, EveryTopOnceWithTheFiguresAndHistoryOfOneReading) {
  const xml::XmlElement outline =
      Parse("<outline>" + TopOf("first", 700) + "<note/>" + TopOf("second", 300) + TopOf("third", 5) + "</outline>");
  const wxDateTime start(12, wxDateTime::Mar, 2026);
  const wxDateTime end(3, wxDateTime::Apr, 2026);
  const Selection selections[] = {
      {"every task", TaskFilter{}},
      {"a period", TaskFilter{start, end, false, std::nullopt}},
      {"one level", TaskFilter{wxDefaultDateTime, wxDefaultDateTime, false, 1}},
  };
  for (const Selection& selection : selections) {
    for (const HistoryUnit unit : {HistoryUnit::Week, HistoryUnit::Month}) {
      for (const size_t threads : {1, 4}) {
        ReportedOutline reported(outline, selection.filter, true, unit, threads);
        std::vector<OutlineFigures> alone;
        std::vector<OutlineEntry> tops;
        for (int32_t index = 0; index < outline.childCount(); ++index) {
          if (!outline.childAt(index).isNamed("task")) continue;
          alone.push_back(ComputeTaskFigures(outline.childAt(index), kTopLevelDefaults, selection.filter, 1));
          tops.push_back(*alone.back().begin());
        }
        ASSERT_EQ(reported.tops().entries.size(), 3u);
        for (size_t top = 0; top < alone.size(); ++top) {
          ASSERT_TRUE(reported.topsToCome());
          const OutlineFigures figures = reported.takeTop();
          EXPECT_EQ(figures.entryCount(), alone[top].entryCount()) << selection.name;
          EXPECT_EQ(TaskName(reported.tops().entries[top].task), TaskName(tops[top].task));
          EXPECT_EQ(reported.tops().entries[top].figures.subHoursSpent, tops[top].figures.subHoursSpent);
          EXPECT_EQ(reported.tops().entries[top].figures.subHoursRemaining, tops[top].figures.subHoursRemaining);
        }
        EXPECT_FALSE(reported.topsToCome());
        const SubtreeHours sums = SumOverTops(tops);
        ASSERT_TRUE(reported.tops().totals);
        EXPECT_EQ(reported.tops().totals->total, sums.total);
        EXPECT_EQ(reported.tops().totals->spent, sums.spent);
        SCOPED_TRACE(std::string(selection.name) + ", " + std::to_string(threads) + " threads");
        ExpectSameRows(reported.historyRows(), HistoryInOrder(alone, unit));
      }
    }
  }
}

// Without every top, the first alone is reported, and there are no sums
// over the tops; nor a history unless asked for.
TEST(ReportedOutline, TheFirstTopAloneAndItsDefaults) {
  const xml::XmlElement outline = Parse("<outline><note/><task><name>a</name></task><task effort='4'/></outline>");
  ReportedOutline reported(outline, TaskFilter{}, false, HistoryUnit::None, 2);
  ASSERT_EQ(reported.tops().entries.size(), 1u);
  EXPECT_FALSE(reported.tops().totals);
  const TaskFigures& figures = reported.tops().entries.front().figures;
  EXPECT_EQ(figures.importance, kTopLevelDefaults.importance);
  EXPECT_EQ(figures.hoursNeeded, kTopLevelDefaults.hoursNeeded);
  EXPECT_EQ(reported.takeTop().entryCount(), 1u);
  EXPECT_FALSE(reported.topsToCome());
  EXPECT_TRUE(reported.historyRows().empty());

  ReportedOutline empty(Parse("<outline><note/></outline>"), TaskFilter{}, true, HistoryUnit::Week, 2);
  EXPECT_TRUE(empty.tops().entries.empty());
  EXPECT_FALSE(empty.topsToCome());
  EXPECT_TRUE(empty.historyRows().empty());
}

}  // namespace
}  // namespace varnolt::analysis
