// The completions read on their own, for a report that needs them before
// its tasks: the same tasks, instants and hours as the reading of the
// figures gives, for any filter.
#include "analysis/task_completions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/reported_outline.h"
#include "analysis/task_figures.h"
#include "base/fatal_message.h"
#include "support/parsed_text.h"
#include "support/xml_error_print.h"
#include "xml/parser.h"

namespace varnolt::analysis {
namespace {

// Three levels below the top; some tasks lack their hours and take their
// parent's, the top's from the defaults of a top task.
std::string Outline() {
  std::string xml = "<task completed='2026-03-01T09:00:00'><name>top</name>";
  for (int i = 0; i < 40; ++i) {
    xml += "<task" + (i % 5 == 0 ? std::string() : " effort='" + std::to_string(i % 4) + ".5'");
    if (i % 2 == 0) xml += " completed='2026-03-" + std::to_string(10 + i % 15) + "T10:00:00'";
    xml += "><task completed='2026-04-0" + std::to_string(1 + i % 9) + "T08:00:00'>";
    if (i % 3 == 0) xml += "<task effort='0.25' completed='2026-05-02T12:00:00'/>";
    xml += "</task></task>";
  }
  return xml + "</task>";
}

// What the reading of the figures gives of the completed tasks that
// `shown` takes.
std::vector<std::pair<wxDateTime, double>> FromTheFigures(const xml::XmlElement& top, const TaskFilter& shown) {
  std::vector<std::pair<wxDateTime, double>> completions;
  for (const OutlineEntry& entry : ComputeTaskFigures(top, kTopLevelDefaults)) {
    if (entry.figures.completedOn.IsValid() && shown.shows(entry.level, entry.figures.completedOn))
      completions.emplace_back(entry.figures.completedOn, entry.figures.hoursNeeded);
  }
  return completions;
}

TEST(TaskCompletions, AreThoseOfTheFiguresForAnyFilter) {
  const xml::XmlElement top = support::ParsedText(Outline());
  TaskFilter period;
  period.startDate = wxDateTime(15, wxDateTime::Mar, 2026);
  period.endDate = wxDateTime(3, wxDateTime::May, 2026);
  TaskFilter deepAndPeriod = period;
  deepAndPeriod.depth = 2;
  const struct {
    const char* what;
    TaskFilter filter;
    size_t count;
  } cases[] = {
      {"every task", TaskFilter{}, 1 + 20 + 40 + 14},
      {"the top alone", TaskFilter{{}, {}, false, 0}, 1},
      {"two levels", TaskFilter{{}, {}, false, 1}, 1 + 20},
      {"a period", period, 12 + 40 + 14},
      {"a period, three levels", deepAndPeriod, 12 + 40},
  };
  for (const auto& c : cases) {
    LocalTimeConverter converter;
    const std::vector<TaskCompletion> read = CompletionsOf(top, c.filter, converter);
    const std::vector<std::pair<wxDateTime, double>> expected = FromTheFigures(top, c.filter);
    ASSERT_EQ(read.size(), c.count) << c.what;
    ASSERT_EQ(expected.size(), c.count) << c.what;
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].at, expected[i].first) << c.what << " " << i;
      EXPECT_EQ(read[i].hours, expected[i].second) << c.what << " " << i;
    }
  }
}

TEST(TaskCompletions, StopAtAStampThatCannotBeRead) {
  LocalTimeConverter converter;
  const xml::XmlElement top = support::ParsedText("<task><task completed='soon'/></task>");
  EXPECT_THROW(CompletionsOf(top, TaskFilter{}, converter), FatalMessage);
}

}  // namespace
}  // namespace varnolt::analysis
