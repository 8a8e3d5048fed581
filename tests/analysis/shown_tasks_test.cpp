// The figures of an outline read for a report that shows some of its tasks
// only: each task shown has the entry that the reading of every task gives
// it, whether the entries were kept whole or read twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/task_figures.h"
#include "support/xml_error_print.h"
#include "xml/parser.h"

namespace varnolt::analysis {

using xml::parseXmlText;
using xml::Utf8Lengths;
using xml::XmlElement;
using xml::XmlError;
using xml::XmlParseResult;

namespace {

const TaskDefaults kTopLevel{1.0, 2.0};

// `count` tasks below one top, up to 5 levels deep, each completed in one
// month of 2026 (the 15th at 10:00) or not at all; one in seven has no
// effort of its own and one in five no importance, so that values come from
// the parent too.
std::string OutlineOf(int count) {
  std::string xml = "<task effort='1'><name>top</name>";
  int depth = 0;
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const int wanted = 1 + static_cast<int>((state >> 16) % 5);
    for (; depth >= wanted; --depth) xml += "</task>";
    xml += "<task";
    if (i % 7 != 0) xml += " effort='" + std::to_string(i % 9) + ".25'";
    if (i % 5 != 0) xml += " importance='" + std::to_string(i % 4) + "'";
    if (i % 3 != 0) {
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
  const std::vector<ShownEntry> got = ShownEntries(ComputeTaskFigures(top, kTopLevel, filter), filter, handedOut);
  EXPECT_EQ(got, expected);
  EXPECT_GT(expected.size(), 1u);
  EXPECT_EQ(handedOut, GetParam().fewShown ? expected.size() : everyTask);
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
