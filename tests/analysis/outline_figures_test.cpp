// The figures of an outline read for a report that shows some of its tasks
// only, and read by several threads: each task has the entry that one
// reading of every task on one thread gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/reported_outline.h"
#include "analysis/task_figures.h"
#include "base/fatal_message.h"
#include "support/xml_error_print.h"
#include "xml/parser.h"

namespace varnolt::analysis {

using xml::parseXmlText;
using xml::Utf8Lengths;
using xml::XmlElement;
using xml::XmlError;
using xml::XmlParseResult;

namespace {

const TaskDefaults kTopLevel = kTopLevelDefaults;

// `count` tasks below one top, up to 5 levels deep, each completed in one
// month of 2026 (the 15th at 10:00, or some on March 5th in a shorter
// form) or not at all; one in seven has no
// effort of its own and one in five no importance, so that values come from
// the parent too.
std::string OutlineOf(int count, int badStampAt = -1) {
  std::string xml = "<task effort='1'><name>top</name>";
  int depth = 0;
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const int wanted = 1 + static_cast<int>((state >> 16) % 5);
    for (; depth >= wanted; --depth) xml += "</task>";
    xml += "<task";
    // Tenths have no exact double: sums added in another order come out different.
    if (i % 7 != 0) xml += " effort='" + std::to_string(i % 9) + "." + std::to_string(1 + i % 9) + "'";
    if (i % 5 != 0) xml += " importance='" + std::to_string(i % 4) + "'";
    if (i == badStampAt) {
      xml += " completed='not a time'";
    } else if (i % 97 == 5) {
      // A stamp of short fields, which the dependency's parser reads.
      xml += " completed='2026-3-5T9:30:00'";
    } else if (i % 3 != 0) {
      const int month = 1 + i % 12;
      xml += std::string(" completed='2026-") + (month < 10 ? "0" : "") + std::to_string(month) + "-15T10:00:00'";
    }
    xml += "><name>t" + std::to_string(i) + "</name>";
    ++depth;
  }
  for (; depth > 0; --depth) xml += "</task>";
  return xml + "</task>";
}

struct ShownEntry {
  std::string name;
  uint32_t level;
  TaskFigures figures;
  bool operator==(const ShownEntry& other) const {
    return name == other.name && level == other.level && figures.completedOn == other.figures.completedOn &&
           figures.importance == other.figures.importance && figures.hoursNeeded == other.figures.hoursNeeded &&
           figures.subHoursSpent == other.figures.subHoursSpent &&
           figures.subHoursRemaining == other.figures.subHoursRemaining;
  }
};

void PrintTo(const ShownEntry& entry, std::ostream* os) {
  *os << entry.name << " at " << entry.level << ": " << entry.figures.hoursNeeded << " h, "
      << entry.figures.subHoursSpent << " spent, " << entry.figures.subHoursRemaining << " remaining";
}

ShownEntry ShownOf(const OutlineEntry& entry) {
  return {entry.task.childNamed("name").textAt(0), entry.level, entry.figures};
}

// The top's entry and those that `shown` takes, from the outline's figures;
// `handedOut` counts every entry the figures gave.
std::vector<ShownEntry> ShownEntries(const OutlineFigures& figures, const TaskFilter& shown, size_t& handedOut) {
  std::vector<ShownEntry> entries;
  handedOut = 0;
  for (const OutlineEntry& entry : figures) {
    ++handedOut;
    if (entry.level == 0 || shown.shows(entry.level, entry.figures.completedOn)) entries.push_back(ShownOf(entry));
  }
  return entries;
}

wxDateTime Day(int year, wxDateTime::Month month, int day) { return wxDateTime(day, month, year); }

struct FilterCase {
  const char* name;
  TaskFilter filter;
  // Whether the entries shown are few enough beside all the tasks to be
  // kept whole: then the figures hand out no other task.
  bool fewShown;
};

void PrintTo(const FilterCase& filterCase, std::ostream* os) { *os << filterCase.name; }

class ShownTasks : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ShownTasks, HaveTheEntriesOfTheWholeReading) {
  const int count = 6000;
  XmlParseResult result;
  const std::string xml = OutlineOf(count);
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  const TaskFilter& filter = GetParam().filter;

  size_t everyTask = 0;
  const std::vector<ShownEntry> expected = ShownEntries(ComputeTaskFigures(top, kTopLevel), filter, everyTask);
  ASSERT_EQ(everyTask, static_cast<size_t>(count) + 1);
  size_t handedOut = 0;
  for (const size_t threads : {1, 4}) {
    const std::vector<ShownEntry> got =
        ShownEntries(ComputeTaskFigures(top, kTopLevel, filter, threads), filter, handedOut);
    EXPECT_EQ(got, expected) << threads;
    EXPECT_EQ(handedOut, GetParam().fewShown ? expected.size() : everyTask) << threads;
  }
  EXPECT_GT(expected.size(), 1u);
}


// Few: some 200 of the 6,000 tasks, fewer than are always kept whole.
// Many: every completed task, two in three, which are read twice.
INSTANTIATE_TEST_SUITE_P(
    ComputeTaskFigures, ShownTasks,
    ::testing::Values(
        FilterCase{"FewInAPeriod",
                   TaskFilter{Day(2026, wxDateTime::Mar, 14), Day(2026, wxDateTime::Mar, 16), false, std::nullopt},
                   true},
        FilterCase{"FewFromADateOn", TaskFilter{Day(2026, wxDateTime::Dec, 1), wxDefaultDateTime, false, std::nullopt},
                   true},
        FilterCase{"FewUpToADepth", TaskFilter{wxDefaultDateTime, wxDefaultDateTime, false, 1u}, true},
        FilterCase{"FewInAPeriodAndADepth",
                   TaskFilter{Day(2026, wxDateTime::Jan, 1), Day(2026, wxDateTime::Jul, 1), true, 1u}, true},
        FilterCase{"ManyCompletedSince2000",
                   TaskFilter{Day(2000, wxDateTime::Jan, 1), wxDefaultDateTime, false, std::nullopt}, false},
        FilterCase{"ManyUpToADepth", TaskFilter{wxDefaultDateTime, wxDefaultDateTime, false, 4u}, false}));

// Every entry in order, as one thread reads them.
std::vector<ShownEntry> EveryEntry(const OutlineFigures& figures) {
  std::vector<ShownEntry> entries;
  for (const OutlineEntry& entry : figures) entries.push_back(ShownOf(entry));
  return entries;
}

// The sub-trees of the top, some 1,200 of them, read in runs by 2, 3 and 4
// threads: the entries, their sums above all, are those of one thread.
TEST(ComputeTaskFigures, ThreadsGiveTheEntriesOfOne) {
  XmlParseResult result;
  const std::string xml = OutlineOf(6000);
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  const TaskFilter march{Day(2026, wxDateTime::Mar, 1), Day(2026, wxDateTime::Apr, 1), false, std::nullopt};
  for (const TaskFilter& filter : {TaskFilter{}, march}) {
    const std::vector<ShownEntry> one = EveryEntry(ComputeTaskFigures(top, kTopLevel, filter, 1));
    ASSERT_GT(one.size(), 500u);
    for (const size_t threads : {2, 3, 4}) EXPECT_EQ(EveryEntry(ComputeTaskFigures(top, kTopLevel, filter, threads)), one) << threads;
  }
}

// A time stamp that cannot be read stops the reading whichever thread
// comes to it, early or late in the document.
TEST(ComputeTaskFigures, ABadStampStopsEveryThread) {
  for (const int badStampAt : {3, 2990, 5998}) {
    XmlParseResult result;
    const std::string xml = OutlineOf(6000, badStampAt);
    const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
    ASSERT_EQ(result.code, XmlError::NoError);
    for (const size_t threads : {1, 4}) {
      try {
        ComputeTaskFigures(top, kTopLevel, TaskFilter{}, threads);
        ADD_FAILURE() << badStampAt << " on " << threads;
      } catch (const FatalMessage& failure) {
        EXPECT_EQ(failure.text, "Can't parse completion date, terminating");
      }
    }
  }
}

// The top is handed out first even where the filter does not show it, as
// the report's head needs its figures.
TEST(ShownTasks, TheTopComesFirstWhenNotShown) {
  XmlParseResult result;
  const XmlElement top = parseXmlText(
      "<task effort='1'><name>top</name><task effort='2' completed='2026-03-15T10:00:00'><name>a</name></task>"
      "<task effort='3'><name>b</name></task></task>",
      Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  const TaskFilter march{Day(2026, wxDateTime::Mar, 1), Day(2026, wxDateTime::Apr, 1), false, std::nullopt};
  std::vector<std::string> names;
  for (const OutlineEntry& entry : ComputeTaskFigures(top, kTopLevel, march)) names.push_back(ShownOf(entry).name);
  EXPECT_EQ(names, (std::vector<std::string>{"top", "a"}));
  const OutlineEntry first = *ComputeTaskFigures(top, kTopLevel, march).begin();
  EXPECT_EQ(first.figures.subHoursSpent, 4);
  EXPECT_EQ(first.figures.subHoursRemaining, 6);
}

}  // namespace

}  // namespace varnolt::analysis
