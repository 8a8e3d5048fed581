// The walk in process with a selection of the tasks shown: every format
// writes the tasks that the reported outline hands out, in its order, over
// several top tasks large enough to be composed in parts without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/task_texts.h"
#include "memory_output.h"
#include "report/outline_walk.h"
#include "report_of.h"

namespace varnolt::report {
namespace {

using Names = std::vector<std::string>;

// Two tops of `subTasks` sub-tasks each, named so that no order by name is
// the outline's, some completed in March 2026, some with a sub-task.
std::string Tops(int subTasks) {
  std::string xml;
  for (int top = 0; top < 2; ++top) {
    xml += "<task><name>top" + std::to_string(top) + "</name>";
    for (int i = 0; i < subTasks; ++i) {
      const std::string name = "n" + std::to_string((i * 7919) % subTasks);
      xml += "<task effort='" + std::to_string(i % 5) + "'";
      if (i % 3 != 0) xml += " completed='2026-03-" + std::to_string(10 + i % 15) + "T10:00:00'";
      xml += "><name>" + name + "</name>";
      if (i % 4 == 0) xml += "<task effort='1'><name>" + name + "s</name></task>";
      xml += "</task>";
    }
    xml += "</task>";
  }
  return xml;
}

// The names that the reported outline itself hands out, top after top.
Names Selected(const std::string& tasks, const ReportContext& context, const analysis::ReportChoice& choice) {
  const xml::XmlElement document = OutlineOf(tasks);
  analysis::ReportedOutline outline(document, ShownTasks(context), true, context.history, 4, choice);
  Names names;
  while (outline.topsToCome()) {
    const analysis::OutlineFigures top = outline.takeTop();
    analysis::ForEachSelectedTask(top, choice.selection, context.flat, [&](const analysis::ShownTask& task) {
      names.emplace_back(analysis::TaskName(task.task));
    });
  }
  return names;
}

std::string Written(const std::string& tasks, ReportFormat format, const ReportContext& context,
                    const analysis::ReportChoice& choice) {
  const xml::XmlElement document = OutlineOf(tasks);
  analysis::ReportedOutline outline(document, ShownTasks(context), true, context.history, 4, choice);
  MemoryOutput output;
  WalkOutline(outline, context, format, output.writer(), 4);
  return output.text();
}

// The names in the order a format wrote them: after each mark, up to the
// character that ends them.
Names NamesAfter(const std::string& text, const std::string& mark, char end) {
  Names names;
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    at += mark.size();
    names.push_back(text.substr(at, text.find(end, at) - at));
  }
  return names;
}

// The names of the text report's blocks: the line after each opening rule,
// behind its indent and bar.
Names BlockNames(const std::string& text) {
  Names names;
  bool opening = true;
  bool nameNext = false;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    line.erase(0, line.find_first_not_of(' '));
    if (nameNext) names.push_back(line.substr(1));
    nameNext = line == "---------------------------" && opening;
    if (line == "---------------------------") opening = !opening;
    start = end + 1;
  }
  return names;
}

TEST(SelectedWalk, EveryFormatWritesTheTasksInTheOrderOfTheSelection) {
  const std::string tasks = Tops(600);
  const ReportContext indented = ContextFor("x.xml");
  const ReportContext flat =
      ContextFor("x.xml", wxDateTime(1, wxDateTime::Mar, 2026), wxDateTime(1, wxDateTime::Apr, 2026));
  struct Case {
    const char* name;
    ReportContext context;
    analysis::TaskSelection selection;
  };
  const Case cases[] = {
      {"indented by name", indented, {false, {analysis::SortKey::Name, false}}},
      {"open work reversed", indented, {true, {analysis::SortKey::Outline, true}}},
      {"flat by hours, most first", flat, {false, {analysis::SortKey::Hours, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const analysis::ReportChoice choice{std::nullopt, c.selection};
    const Names expected = Selected(tasks, c.context, choice);
    ASSERT_GT(expected.size(), 600u);
    EXPECT_EQ(BlockNames(Written(tasks, ReportFormat::Text, c.context, choice)), expected);
    // Every name but the header's is a row's second field.
    Names csv = NamesAfter(Written(tasks, ReportFormat::Csv, c.context, choice), "\n", '\n');
    for (std::string& row : csv) {
      const size_t comma = row.find(',');
      row = row.substr(comma + 1, row.find(',', comma + 1) - comma - 1);
    }
    csv.erase(csv.begin() + static_cast<ptrdiff_t>(expected.size()), csv.end());  // the sums' table
    EXPECT_EQ(csv, expected);
    EXPECT_EQ(NamesAfter(Written(tasks, ReportFormat::Json, c.context, choice), "\"name\":\"", '"'), expected);
  }
}

}  // namespace
}  // namespace varnolt::report
