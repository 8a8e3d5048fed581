// The walk in process, through the writer into memory: which tasks a
// period reports, indents, notes and column counts.
#include "report/outline_walk.h"
#include "support/xml_error_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal_message.h"
#include "memory_output.h"
#include "xml/parser.h"

namespace varnolt::report {

using analysis::TaskDefaults;
using xml::parseXmlText;
using xml::XmlElement;
using xml::XmlError;
using xml::XmlParseResult;

namespace {

using Lines = std::vector<std::string>;
const std::string kRule = "---------------------------";

const char kTree[] =
    "<task effort='1'><name>Root</name><note>root note</note>"
    "<task effort='2' completed='2026-03-10T09:30:00'><name>Early</name><note>one&#13;two</note>"
    "<task effort='0.5' completed='2026-03-20T00:00:00'><name>Midnight</name></task></task>"
    "<task effort='1.5'><name>Open</name>"
    "<task effort='1' completed='2026-03-25T18:45:10'><name>Late</name></task></task></task>";

std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

wxDateTime Day(int day) { return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Mar, 2026); }

std::string Report(const char* xml, const wxDateTime& start, const wxDateTime& end, int32_t columns) {
  XmlParseResult result;
  const XmlElement task = parseXmlText(xml, &result);
  EXPECT_EQ(result.code, XmlError::NoError);
  MemoryOutput output;
  const bool flat = start.IsValid() || end.IsValid();
  WalkOutline(task, TaskDefaults{1.0, 2.0}, flat, start, end, columns, output.writer());
  return output.text();
}

// The names of the reported tasks: the line after each opening rule.
Lines BlockNames(const std::string& report) {
  Lines names;
  bool opening = true;
  for (size_t start = 0; start < report.size();) {
    const size_t end = report.find('\n', start);
    const std::string line = report.substr(start, end - start);
    if (line == kRule) {
      if (opening) names.push_back(report.substr(end + 2, report.find('\n', end + 1) - end - 2));
      opening = !opening;
    }
    start = end + 1;
  }
  return names;
}

TEST(WalkOutline, IndentedOutlineOfEveryTaskInPreOrder) {
  EXPECT_EQ(Report(kTree, wxDefaultDateTime, wxDefaultDateTime, 75),
            Join({kRule,
                  "|Root",
                  "| - Hr needed: 2",
                  "|Completed: 58.3333%; Hours: total 12, spent 7, remaining 5",
                  kRule,
                  "   " + kRule,
                  "   |Early",
                  "   | - Hr needed: 4, Completed on: 03/10/26",
                  "   |Completed: 100%; Hours: total 5, spent 5, remaining 0",
                  "   " + kRule,
                  "      " + kRule,
                  "      |Midnight",
                  "      | - Hr needed: 1, Completed on: 03/20/26",
                  "      |Completed: 100%; Hours: total 1, spent 1, remaining 0",
                  "      " + kRule,
                  "   " + kRule,
                  "   |Open",
                  "   | - Hr needed: 3",
                  "   |Completed: 40%; Hours: total 5, spent 2, remaining 3",
                  "   " + kRule,
                  "      " + kRule,
                  "      |Late",
                  "      | - Hr needed: 2, Completed on: 03/25/26",
                  "      |Completed: 100%; Hours: total 2, spent 2, remaining 0",
                  "      " + kRule}));
}

TEST(WalkOutline, FlatReportWithNotesAndWithoutIndent) {
  EXPECT_EQ(Report(kTree, Day(1), Day(15), 75),
            Join({kRule, "|Early", "| - Hr needed: 4, Completed on: 03/10/26",
                  "|Completed: 100%; Hours: total 5, spent 5, remaining 0", "|Notes:", "|one", "|two", kRule}));
}

// Each level's indent takes room from its text: 3 spaces less at every level.
TEST(WalkOutline, ColumnCountCutsBehindTheIndent) {
  EXPECT_EQ(Report("<task><name>abcdefgh</name><task><name>abcdefgh</name></task></task>", wxDefaultDateTime,
                   wxDefaultDateTime, 8),
            Join({kRule, "|abcdefg", "|h", "| - Hr n", "|eeded: ", "|2", "|Complet", "|ed: 0%;", "| Hours:",
                  "| total ", "|4, spen", "|t 0, re", "|maining", "| 4", kRule, "   " + kRule, "   |abcd",
                  "   |efgh", "   | - H", "   |r ne", "   |eded", "   |: 2", "   |Comp", "   |lete", "   |d: 0",
                  "   |%; H", "   |ours", "   |: to", "   |tal ", "   |2, s", "   |pent", "   | 0, ", "   |rema",
                  "   |inin", "   |g 2", "   " + kRule}));
}

struct Period {
  const char* name;
  wxDateTime start;
  wxDateTime end;
  Lines reported;
};

void PrintTo(const Period& period, std::ostream* os) { *os << period.name; }

class FlatPeriod : public ::testing::TestWithParam<Period> {};

TEST_P(FlatPeriod, ReportsTheTasksCompletedStrictlyInside) {
  const std::string report = Report(kTree, GetParam().start, GetParam().end, 75);
  EXPECT_EQ(BlockNames(report), GetParam().reported);
  EXPECT_EQ(report.find("\n "), std::string::npos) << "a flat block is not indented";
}

const wxDateTime kEarlyInstant(10, wxDateTime::Mar, 2026, 9, 30, 0);
const wxDateTime kLateInstant(25, wxDateTime::Mar, 2026, 18, 45, 10);

INSTANTIATE_TEST_SUITE_P(
    WalkOutline, FlatPeriod,
    ::testing::Values(Period{"StartOnly", Day(15), wxDefaultDateTime, {"Midnight", "Late"}},
                      Period{"EndOnly", wxDefaultDateTime, Day(25), {"Early", "Midnight"}},
                      Period{"Both", Day(10), Day(26), {"Early", "Midnight", "Late"}},
                      Period{"StartAtMidnightOfACompletion", Day(20), wxDefaultDateTime, {"Late"}},
                      Period{"EndAtMidnightOfACompletion", wxDefaultDateTime, Day(20), {"Early"}},
                      Period{"StartAtACompletionInstant", kEarlyInstant, wxDefaultDateTime, {"Midnight", "Late"}},
                      Period{"EndAtACompletionInstant", wxDefaultDateTime, kLateInstant, {"Early", "Midnight"}},
                      Period{"OneSecondAroundACompletion", kLateInstant - wxTimeSpan::Second(),
                             kLateInstant + wxTimeSpan::Second(), {"Late"}},
                      Period{"StartEqualsEnd", Day(20), Day(20), {}},
                      Period{"StartAfterEnd", Day(26), Day(1), {}}),
    [](const ::testing::TestParamInfo<Period>& info) { return std::string(info.param.name); });

TEST(WalkOutline, UnreadableTimeStampWritesNothing) {
  XmlParseResult result;
  const XmlElement task =
      parseXmlText("<task><name>Top</name><task><task completed='2026-03-10 09:30:00'/></task></task>", &result);
  MemoryOutput output;
  try {
    WalkOutline(task, TaskDefaults{1.0, 2.0}, false, wxDefaultDateTime, wxDefaultDateTime, 75, output.writer());
    ADD_FAILURE() << "no fatal message";
  } catch (const FatalMessage& fatal) {
    EXPECT_EQ(fatal.text, "Can't parse completion date, terminating");
  }
  EXPECT_EQ(output.text(), "");
}

}  // namespace

}  // namespace varnolt::report
