// Finding the task that a path names: the path as written, the one task it
// names with the values it inherits, and the refusal of a path that names
// none or several, with the paths it lists.
#include "analysis/task_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/reported_outline.h"
#include "analysis/task_texts.h"
#include "support/parsed_text.h"
#include "support/xml_error_print.h"
#include "xml/parser.h"

namespace varnolt::analysis {
namespace {

// Two top tasks; below the first, two sibling tasks of one name, each with
// a "Walls", and a name with a "/" holding one with a backslash; a task
// named as a top-level one further down. The values differ from level to
// level, so that an inherited value shows where it came from.
const char kOutline[] =
    "<outline>"
    "<task effort='1' importance='5'><name>Home</name>"
    "<task effort='2'><name>Paint</name><task><name>Walls</name></task></task>"
    "<task effort='3' importance='4'><name>Paint</name>"
    "<task effort='0.5'><name>Doors</name></task><task><name>Walls</name></task></task>"
    "<task effort='7'><name>In/Out</name><task importance='2'><name>Back\\slash</name>"
    "<task completed='2026-03-01T10:00:00'><name>Hinge &amp; lock</name></task></task></task>"
    "</task>"
    "<note>not a task</note>"
    "<task><name>Office</name><task><name>Walls</name></task><task effort='9'><name>Home</name></task></task>"
    "</outline>";

TEST(TaskPath, ReadsNamesEscapesAndWhereItStarts) {
  const std::optional<TaskPath> path = ParseTaskPath("Home/In\\/Out/Back\\\\slash");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->names, (std::vector<std::string>{"Home", "In/Out", "Back\\slash"}));
  EXPECT_FALSE(path->fromTop);
  EXPECT_EQ(path->written, "Home/In\\/Out/Back\\\\slash");
  const std::optional<TaskPath> fromTop = ParseTaskPath("/Home");
  ASSERT_TRUE(fromTop);
  EXPECT_TRUE(fromTop->fromTop);
  EXPECT_EQ(fromTop->names, (std::vector<std::string>{"Home"}));
  for (const char* written : {"", "/", "a//b", "a/", "//a", "a\\", "a\\b", "a\\\\\\"}) {
    EXPECT_FALSE(ParseTaskPath(written)) << written;
  }
}

TEST(TaskPath, WritesAPathThatReadsBack) {
  const std::vector<std::string_view> names = {"In/Out", "Back\\slash", "plain"};
  const std::string written = WrittenPath(names);
  EXPECT_EQ(written, "/In\\/Out/Back\\\\slash/plain");
  const std::optional<TaskPath> path = ParseTaskPath(written);
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->fromTop);
  EXPECT_EQ(path->names, (std::vector<std::string>{"In/Out", "Back\\slash", "plain"}));
}

// The task reached from `outline` by taking the sub-task of each number in
// turn, counted among the "task" children from 0.
xml::XmlElement TaskAt(const xml::XmlElement& outline, const std::vector<int>& numbers) {
  xml::XmlElement task = outline;
  for (const int number : numbers) {
    int seen = -1;
    for (int32_t index = 0; index < task.childCount(); ++index) {
      if (task.childAt(index).isNamed("task") && ++seen == number) {
        task = task.childAt(index);
        break;
      }
    }
  }
  return task;
}

// The same element: their names are the very same text of the document.
bool SameTask(const xml::XmlElement& a, const xml::XmlElement& b) { return TaskName(a).data() == TaskName(b).data(); }

struct FoundCase {
  const char* path;
  std::vector<int> numbers;  // of the task found, from the outline
  TaskDefaults inherited;
};

TEST(TaskPath, FindsTheOneTaskWithTheValuesItInherits) {
  const xml::XmlElement outline = support::ParsedText(kOutline);
  const FoundCase cases[] = {
      {"Doors", {0, 1, 0}, {4, 6}},                             // a unique leaf, by its name alone
      {"Home/Paint/Doors", {0, 1, 0}, {4, 6}},                  // through the second of two siblings
      {"Home/In\\/Out/Back\\\\slash", {0, 2, 0}, {5, 14}},          // escaped names
      {"Hinge & lock", {0, 2, 0, 0}, {2, 14}},                  // a reference, decoded
      {"/Home", {0}, kTopLevelDefaults},                        // the top task, not the one below Office
      {"Office/Home", {1, 1}, kTopLevelDefaults},
      {"/Office", {1}, kTopLevelDefaults},
  };
  for (const FoundCase& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<TaskPath> path = ParseTaskPath(c.path);
    ASSERT_TRUE(path);
    const TaskSearch search = FindTask(outline, *path, kTopLevelDefaults);
    ASSERT_TRUE(search.found) << search.refusal;
    EXPECT_EQ(search.refusal, "");
    EXPECT_TRUE(SameTask(search.found->task, TaskAt(outline, c.numbers)));
    EXPECT_EQ(search.found->inherited.importance, c.inherited.importance);
    EXPECT_EQ(search.found->inherited.hoursNeeded, c.inherited.hoursNeeded);
  }
}

struct RefusedCase {
  const char* path;
  const char* refusal;
};

TEST(TaskPath, RefusesNoTaskOrSeveralListingTheirPaths) {
  const xml::XmlElement outline = support::ParsedText(kOutline);
  const RefusedCase cases[] = {
      {"Garage", "No task has the path 'Garage', terminating"},
      // Where the last name is somewhere else, those tasks come first...
      {"Home/Walls",
       "No task has the path 'Home/Walls', terminating; the nearest: '/Home/Paint/Walls', '/Home/Paint/Walls', "
       "'/Office/Walls'"},
      // ...and without, the names that hold it, letter case aside.
      {"out", "No task has the path 'out', terminating; the nearest: '/Home/In\\/Out'"},
      {"Office/Paint", "No task has the path 'Office/Paint', terminating; the nearest: '/Home/Paint', '/Home/Paint'"},
      {"Walls",
       "3 tasks have the path 'Walls', terminating; name one by its path: '/Home/Paint/Walls', '/Home/Paint/Walls', "
       "'/Office/Walls'"},
      {"Home", "2 tasks have the path 'Home', terminating; name one by its path: '/Home', '/Office/Home'"},
      // Siblings of one name cannot be told apart by a path.
      {"Home/Paint", "2 tasks have the path 'Home/Paint', terminating; name one by its path: '/Home/Paint', "
                     "'/Home/Paint'"},
      // A path from the top does not look below the top level for its first name.
      {"/Walls", "No task has the path '/Walls', terminating; the nearest: '/Home/Paint/Walls', '/Home/Paint/Walls', "
                 "'/Office/Walls'"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.path);
    const TaskSearch search = FindTask(outline, *ParseTaskPath(c.path), kTopLevelDefaults);
    EXPECT_FALSE(search.found);
    EXPECT_EQ(search.refusal, c.refusal);
  }
}

TEST(TaskPath, ListsFivePathsAndCountsTheRest) {
  std::string xml = "<outline>";
  for (int i = 0; i < 8; ++i) xml += "<task><name>p" + std::to_string(i) + "</name><task><name>x</name></task></task>";
  const xml::XmlElement outline = support::ParsedText(xml + "</outline>");
  EXPECT_EQ(FindTask(outline, *ParseTaskPath("x"), kTopLevelDefaults).refusal,
            "8 tasks have the path 'x', terminating; name one by its path: '/p0/x', '/p1/x', '/p2/x', '/p3/x', "
            "'/p4/x' and 3 more");
  EXPECT_EQ(FindTask(outline, *ParseTaskPath("X"), kTopLevelDefaults).refusal,
            "No task has the path 'X', terminating; the nearest: '/p0/x', '/p1/x', '/p2/x', '/p3/x', '/p4/x' and 3 "
            "more");
}

// The chosen task reported as a top: each task of its sub-tree with the
// figures it has in a reading of the whole outline, one level up.
TEST(TaskPath, ChosenTaskHasTheFiguresOfItsSubTreeInTheOutline) {
  const xml::XmlElement outline = support::ParsedText(kOutline);
  const xml::XmlElement home = outline.childNamed("task");
  std::vector<OutlineEntry> whole;
  for (const OutlineEntry& entry : ComputeTaskFigures(home, kTopLevelDefaults)) whole.push_back(entry);
  // In/Out and the two below it: the last three tasks under Home.
  ASSERT_EQ(whole.size(), 9u);
  const TaskSearch search = FindTask(outline, *ParseTaskPath("In\\/Out"), kTopLevelDefaults);
  ASSERT_TRUE(search.found);
  ReportedOutline reported(outline, TaskFilter{}, false, HistoryUnit::None, 2, ReportChoice{search.found, {}});
  ASSERT_EQ(reported.tops().entries.size(), 1u);
  std::vector<OutlineEntry> chosen;
  while (reported.topsToCome()) {
    for (const OutlineEntry& entry : reported.takeTop()) chosen.push_back(entry);
  }
  ASSERT_EQ(chosen.size(), 3u);
  for (size_t i = 0; i < chosen.size(); ++i) {
    const OutlineEntry& expected = whole[6 + i];
    SCOPED_TRACE(std::string(TaskName(expected.task)));
    EXPECT_EQ(TaskName(chosen[i].task), TaskName(expected.task));
    EXPECT_EQ(chosen[i].level + 1, expected.level);
    EXPECT_EQ(chosen[i].figures.importance, expected.figures.importance);
    EXPECT_EQ(chosen[i].figures.hoursNeeded, expected.figures.hoursNeeded);
    EXPECT_EQ(chosen[i].figures.subHoursSpent, expected.figures.subHoursSpent);
    EXPECT_EQ(chosen[i].figures.subHoursRemaining, expected.figures.subHoursRemaining);
    EXPECT_EQ(chosen[i].figures.completedOn.IsValid(), expected.figures.completedOn.IsValid());
  }
  EXPECT_EQ(reported.tops().entries[0].figures.hoursNeeded, 14);
  EXPECT_EQ(reported.tops().entries[0].figures.subHoursSpent, 14);
}

}  // namespace
}  // namespace varnolt::analysis
