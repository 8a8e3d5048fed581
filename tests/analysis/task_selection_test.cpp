// Which tasks a report hands out and in which order: the open work with the
// completed tasks that place it, and the orders of the flat report and of
// each task's sub-tasks in the indented outline, ties in the outline's order.
#include "analysis/task_selection.h"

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

// Each task handed out, by the text of its first note (its name where it
// has none), indented by its level.
std::vector<std::string> HandedOut(const xml::XmlElement& top, const TaskFilter& filter, const TaskSelection& selection,
                                   bool flat) {
  const OutlineFigures figures = ComputeTaskFigures(top, kTopLevelDefaults, filter, 3);
  std::vector<std::string> out;
  ForEachSelectedTask(figures, selection, flat, [&](const ShownTask& task) {
    const std::string_view note = FirstText(task.task.childNamed("note"));
    out.push_back(std::string(2 * task.level, ' ') + std::string(note.empty() ? TaskName(task.task) : note));
  });
  return out;
}

const char kDone[] = " completed='2026-03-01T10:00:00'";

// Completed tasks with open work below them at several depths, one open task
// of no hours, and sub-trees done through.
std::string OpenWorkOutline() {
  const std::string done = kDone;
  return "<task" + done + "><name>top</name>"
         "<task" + done + "><name>a</name><task" + done + "><name>a1</name></task></task>"
         "<task" + done + "><name>b</name><task><name>b1</name></task>"
         "<task" + done + "><name>b2</name><task><name>b2x</name></task></task></task>"
         "<task><name>c</name><task" + done + "><name>c1</name></task></task>"
         "<task" + done + "><name>d</name><task" + done + "><name>d1</name>"
         "<task effort='0'><name>d1x</name></task></task></task>"
         "<task" + done + "><name>e</name></task>"
         "</task>";
}

struct OpenCase {
  const char* name;
  std::optional<uint32_t> depth;
  std::vector<std::string> expected;
};

TEST(TaskSelection, OpenWorkWithTheCompletedTasksAboveIt) {
  const xml::XmlElement top = support::ParsedText(OpenWorkOutline());
  const OpenCase cases[] = {
      {"every level",
       std::nullopt,
       {"top", "  b", "    b1", "    b2", "      b2x", "  c", "  d", "    d1", "      d1x"}},
      // Open work below the depth does not show a completed task above it.
      {"one level", 1, {"top", "  c"}},
      {"two levels", 2, {"top", "  b", "    b1", "  c"}},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TaskFilter filter{wxDefaultDateTime, wxDefaultDateTime, false, c.depth};
    EXPECT_EQ(HandedOut(top, filter, TaskSelection{true, {}}, false), c.expected);
  }
}

TEST(TaskSelection, NoOpenWorkHandsOutNothing) {
  const std::string done = kDone;
  const xml::XmlElement top =
      support::ParsedText("<task" + done + "><name>top</name><task" + done + "><name>a</name></task></task>");
  EXPECT_EQ(HandedOut(top, TaskFilter{}, TaskSelection{true, {}}, false), std::vector<std::string>{});
  // An open top is open work itself.
  const xml::XmlElement open = support::ParsedText("<task><name>top</name><task" + done + "><name>a</name></task></task>");
  EXPECT_EQ(HandedOut(open, TaskFilter{}, TaskSelection{true, {}}, false), std::vector<std::string>{"top"});
}

TEST(TaskSelection, ReadsTheOrders) {
  const std::pair<const char*, TaskOrder> orders[] = {
      {"completed", {SortKey::Outline, false}}, {"-completed", {SortKey::Outline, true}},
      {"date", {SortKey::Date, false}},         {"hours", {SortKey::Hours, false}},
      {"-remaining", {SortKey::Remaining, true}}, {"name", {SortKey::Name, false}},
  };
  for (const auto& [text, order] : orders) {
    const std::optional<TaskOrder> read = ParseTaskOrder(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->key, order.key) << text;
    EXPECT_EQ(read->reversed, order.reversed) << text;
  }
  for (const char* text : {"", "-", "--name", "Name", "name ", "outline", "+hours"}) {
    EXPECT_FALSE(ParseTaskOrder(text)) << text;
  }
}

// Five completed tasks of the flat report, told apart by their notes, that
// tie two by two in each key: "b" and "c" on date, hours and remaining, "a"
// and "a" on name, "a(2)" and "d" on date and hours. The open sub-tasks give
// "b" and "c" hours remaining; the period leaves them and the top out.
std::string FlatOutline() {
  return "<task><name>top</name>"
         "<task effort='1' completed='2026-03-02T10:00:00'><name>b</name><note>0</note>"
         "<task effort='3'><name>open</name></task></task>"
         "<task effort='2' completed='2026-03-01T10:00:00'><name>a</name><note>1</note></task>"
         "<task effort='1' completed='2026-03-02T10:00:00'><name>c</name><note>2</note>"
         "<task effort='3'><name>open</name></task></task>"
         "<task effort='0.5' completed='2026-03-03T10:00:00'><name>a</name><note>3</note>"
         "<task effort='2' completed='2026-03-01T10:00:00'><name>d</name><note>4</note></task></task>"
         "</task>";
}

struct OrderCase {
  const char* order;
  std::vector<std::string> expected;
};

TEST(TaskSelection, FlatReportInEachOrderTiesInTheOutlinesOrder) {
  const xml::XmlElement top = support::ParsedText(FlatOutline());
  const TaskFilter period{wxDateTime(1, wxDateTime::Jan, 2026), wxDateTime(1, wxDateTime::Jan, 2027), false,
                          std::nullopt};
  const OrderCase cases[] = {
      {"completed", {"  0", "  1", "  2", "  3", "    4"}},
      {"-completed", {"    4", "  3", "  2", "  1", "  0"}},
      {"date", {"  1", "    4", "  0", "  2", "  3"}},
      {"-date", {"  3", "  0", "  2", "  1", "    4"}},
      {"hours", {"  3", "  0", "  2", "  1", "    4"}},
      {"-hours", {"  1", "    4", "  0", "  2", "  3"}},
      {"remaining", {"  1", "  3", "    4", "  0", "  2"}},
      {"-remaining", {"  0", "  2", "  1", "  3", "    4"}},
      {"name", {"  1", "  3", "  0", "  2", "    4"}},
      {"-name", {"    4", "  2", "  0", "  1", "  3"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.order);
    const TaskSelection selection{false, *ParseTaskOrder(c.order)};
    EXPECT_EQ(HandedOut(top, period, selection, true), c.expected);
  }
}

// Sub-tasks of a tree sorted under each parent, each sub-tree whole behind
// its task: "x" and "z" tie on hours, as do "x1" and "y".
std::string TreeOutline() {
  return "<task><name>top</name>"
         "<task effort='2'><name>b</name><note>x</note>"
         "<task effort='1'><name>z</name><note>x1</note></task>"
         "<task effort='3' completed='2026-03-05T10:00:00'><name>y</name><note>x2</note></task></task>"
         "<task effort='1' completed='2026-03-04T10:00:00'><name>a</name><note>y</note></task>"
         "<task effort='2'><name>c</name><note>z</note>"
         "<task effort='0.5' completed='2026-03-01T10:00:00'><name>w</name><note>z1</note></task></task>"
         "</task>";
}

TEST(TaskSelection, IndentedOutlineSortsTheSubTasksOfEachTask) {
  const xml::XmlElement top = support::ParsedText(TreeOutline());
  const OrderCase cases[] = {
      {"completed", {"top", "  x", "    x1", "    x2", "  y", "  z", "    z1"}},
      {"-completed", {"top", "  z", "    z1", "  y", "  x", "    x2", "    x1"}},
      {"name", {"top", "  y", "  x", "    x2", "    x1", "  z", "    z1"}},
      {"-name", {"top", "  z", "    z1", "  x", "    x1", "    x2", "  y"}},
      {"hours", {"top", "  y", "  x", "    x1", "    x2", "  z", "    z1"}},
      {"-hours", {"top", "  x", "    x2", "    x1", "  z", "    z1", "  y"}},
      {"date", {"top", "  y", "  x", "    x2", "    x1", "  z", "    z1"}},
      {"remaining", {"top", "  y", "  z", "    z1", "  x", "    x2", "    x1"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(HandedOut(top, TaskFilter{}, TaskSelection{false, *ParseTaskOrder(c.order)}, false), c.expected);
  }
  // The open work in an order: the completed "y" and "z1" left out.
  EXPECT_EQ(HandedOut(top, TaskFilter{}, TaskSelection{true, *ParseTaskOrder("-name")}, false),
            (std::vector<std::string>{"top", "  z", "  x", "    x1"}));
}

}  // namespace
}  // namespace varnolt::analysis
