// The walk in process, through the writer into memory: which tasks a
// period reports, indents, notes and column counts.
#include "report/outline_walk.h"
#include "support/xml_error_print.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/fatal_message.h"
#include "memory_output.h"
#include "report_of.h"
#include "xml/parser.h"

namespace varnolt::report {

using xml::parseXmlText;
using xml::Utf8Lengths;
using xml::XmlElement;
using xml::XmlError;
using xml::XmlParseResult;

namespace {

using analysis::HistoryUnit;
using Lines = std::vector<std::string>;
// Stands unindented before and after a block at the top level or in a flat report. Deeper blocks
// of an indented report put spaces in front of it, so a helper that compares whole lines with it
// misses those.
const std::string kRule = "---------------------------";

// An effort of 1 counts as 2 hours: the five tasks' efforts of 1, 2, 0.5, 1.5 and 1 make 6, so
// Root's total is 12 hours. Early, Midnight and Late are the completed ones, 4 + 1 + 2 = 7 hours
// spent. The reference &#13; gives the parsed note a carriage return, which a literal one would
// lose to line end normalization. Midnight's stamp falls exactly on a day's start, for the tests
// of period bounds.
const char kTree[] =
    "<task effort='1'><name>Root</name><note>root note</note>"
    "<task effort='2' completed='2026-03-10T09:30:00'><name>Early</name><note>one&#13;two</note>"
    "<task effort='0.5' completed='2026-03-20T00:00:00'><name>Midnight</name></task></task>"
    "<task effort='1.5'><name>Open</name>"
    "<task effort='1' completed='2026-03-25T18:45:10'><name>Late</name></task></task></task>";

// Ends the last line too, as the report does, so that comparisons also cover the final line end.
std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The time of day is left at 00:00:00, so Day(20) is the very instant at which Midnight was
// completed.
wxDateTime Day(int day) { return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Mar, 2026); }

ReportContext ContextOf(const wxDateTime& start, const wxDateTime& end, int32_t columns) {
  ReportContext context;
  context.startDate = start;
  context.endDate = end;
  // One valid bound is enough to make the report flat; wxDefaultDateTime is not valid and leaves
  // its side of the period open. With both sides open the report is the indented outline.
  context.flat = start.IsValid() || end.IsValid();
  context.columns = columns;
  return context;
}

// The text report of the document's outermost task.
std::string ReportOf(const char* xml, const ReportContext& context) {
  return ReportOf(xml, ReportFormat::Text, context);
}

std::string Report(const char* xml, const wxDateTime& start, const wxDateTime& end, int32_t columns) {
  return ReportOf(xml, ContextOf(start, end, columns));
}

// The names of the reported tasks: the line after each opening rule.
Lines BlockNames(const std::string& report) {
  Lines names;
  // Rules alternate between opening and closing a block, and this tells which kind comes next.
  // Without it the line after a closing rule would be taken for a name as well.
  bool opening = true;
  for (size_t start = 0; start < report.size();) {
    // Each line must end with a line feed, the last one included, as the loop moves on from the
    // one found here.
    const size_t end = report.find('\n', start);
    const std::string line = report.substr(start, end - start);
    if (line == kRule) {
      // The rule's line end is at `end` and the bar at end + 1, so the name starts at end + 2. For
      // "|Early" the next line end lies at end + 7, which leaves 5 characters.
      if (opening) names.push_back(report.substr(end + 2, report.find('\n', end + 1) - end - 2));
      opening = !opening;
    }
    start = end + 1;
  }
  return names;
}

// "Hr needed" is the task's own effort, while the totals take in its sub-tree: Open needs 3 hours,
// and Late's 2 bring its total to 5, with 2 spent, hence 40%. Root has 7 of 12 hours spent,
// 58.3333%. Neither Root's note nor Early's appears in the indented outline.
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

// Midnight is completed after the 15th and gets no block, yet its hour still counts in Early's
// total of 4 + 1 = 5. The carriage return in Early's note starts a new line behind a bar of its
// own.
TEST(WalkOutline, FlatReportWithNotesAndWithoutIndent) {
  EXPECT_EQ(Report(kTree, Day(1), Day(15), 75),
            Join({kRule, "|Early", "| - Hr needed: 4, Completed on: 03/10/26",
                  "|Completed: 100%; Hours: total 5, spent 5, remaining 0", "|Notes:", "|one", "|two", kRule}));
}

// Each level's indent takes room from its text: 3 spaces less at every level.
TEST(WalkOutline, ColumnCountCutsBehindTheIndent) {
  // The bar is one of the 8 columns, which leaves 7 for text at the top and 8 - 3 - 1 = 4 one
  // level down. Rules are not cut. A task without an effort counts as 1, or 2 hours, so the top's
  // total is 4.
  EXPECT_EQ(Report("<task><name>abcdefgh</name><task><name>abcdefgh</name></task></task>", wxDefaultDateTime,
                   wxDefaultDateTime, 8),
            Join({kRule, "|abcdefg", "|h", "| - Hr n", "|eeded: ", "|2", "|Complet", "|ed: 0%;", "| Hours:",
                  "| total ", "|4, spen", "|t 0, re", "|maining", "| 4", kRule, "   " + kRule, "   |abcd",
                  "   |efgh", "   | - H", "   |r ne", "   |eded", "   |: 2", "   |Comp", "   |lete", "   |d: 0",
                  "   |%; H", "   |ours", "   |: to", "   |tal ", "   |2, s", "   |pent", "   | 0, ", "   |rema",
                  "   |inin", "   |g 2", "   " + kRule}));
}

// One period and the names expected from it in report order; an invalid date leaves that side
// open.
struct Period {
  const char* name;
  wxDateTime start;
  wxDateTime end;
  Lines reported;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter by its name
// instead of its raw bytes.
void PrintTo(const Period& period, std::ostream* os) { *os << period.name; }

class FlatPeriod : public ::testing::TestWithParam<Period> {};

TEST_P(FlatPeriod, ReportsTheTasksCompletedStrictlyInside) {
  const std::string report = Report(kTree, GetParam().start, GetParam().end, 75);
  EXPECT_EQ(BlockNames(report), GetParam().reported);
  // Looks for any line after the first that begins with a space. The names above cover the first:
  // BlockNames accepts unindented rules alone.
  EXPECT_EQ(report.find("\n "), std::string::npos) << "a flat block is not indented";
}

// These two repeat the stamps of Early and Late in kTree to the second and must change along with
// them.
const wxDateTime kEarlyInstant(10, wxDateTime::Mar, 2026, 9, 30, 0);
const wxDateTime kLateInstant(25, wxDateTime::Mar, 2026, 18, 45, 10);

// Both bounds are exclusive: a start or an end equal to a completion leaves that task out, while
// one second either side of it lets Late in. A day as the end stops at its midnight, so an end of
// Day(25) drops Late, completed at 18:45:10 that day. Equal or reversed bounds give an empty
// report rather than an error.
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

// Every format but text writes its beginning at once, and the first top's
// tasks may fill a buffer: every stamp of every reported top is read
// before anything is written, that of a later top too.
TEST(WalkOutline, UnreadableTimeStampWritesNothing) {
  const std::string good = "<task><name>Good</name><task completed='2026-03-10T09:30:00'/></task>";
  // A space in place of the T makes the stamp unreadable. It sits two levels below its top, so
  // checking the top task alone would not find it.
  const std::string bad = "<task><name>Top</name><task><task completed='2026-03-10 09:30:00'/></task></task>";
  struct Case {
    std::string tasks;
    bool allTopTasks;
  };
  for (const Case& run : {Case{bad, false}, Case{good + bad, true}}) {
    for (const ReportFormat format : {ReportFormat::Text, ReportFormat::Csv, ReportFormat::Json, ReportFormat::Html,
                                      ReportFormat::JsonLines}) {
      MemoryOutput output;
      try {
        const ReportContext context;
        // Reading and walking share one try block, because a later top's stamp may be met in
        // either call. The second case puts the bad top behind a good one, which must not get any
        // output out first.
        analysis::ReportedOutline outline = ReadOutline(OutlineOf(run.tasks), context, run.allTopTasks);
        WalkOutline(outline, context, format, output.writer(), 4);
        ADD_FAILURE() << "no fatal message";
      } catch (const FatalMessage& fatal) {
        EXPECT_EQ(fatal.text, "Can't parse completion date, terminating");
      }
      // text() flushes the writer first, so bytes that were merely waiting in its buffer would
      // show up here too.
      EXPECT_EQ(output.text(), "") << run.tasks;
    }
  }
}

// Each block of a report, from its opening rule to its closing one.
Lines Blocks(const std::string& report) {
  Lines blocks;
  std::string block;
  bool inside = false;
  for (size_t start = 0; start < report.size();) {
    // One past the line end, so that `line` keeps it and the collected blocks compare exactly,
    // line ends included.
    const size_t end = report.find('\n', start) + 1;
    const std::string line = report.substr(start, end - start);
    // Searches within the line instead of comparing it whole, so that indented rules delimit
    // blocks as well.
    const bool rule = line.find(kRule) != std::string::npos;
    // Comes before the test for the closing rule, so that this rule is in the block when it is
    // stored. Lines between or after blocks, such as the sums and the history, are dropped.
    if (inside || rule) block += line;
    if (rule && inside) {
      blocks.push_back(block);
      block.clear();
    }
    if (rule) inside = !inside;
    start = end;
  }
  return blocks;
}

// A rule holds no bar, so the first one in the block stands right before the name, whatever the
// indent.
std::string NameIn(const std::string& block) {
  const size_t bar = block.find('|');
  return block.substr(bar + 1, block.find('\n', bar) - bar - 1);
}

struct DepthCase {
  const char* name;
  uint32_t depth;
  bool flat;
  Lines reported;
};

void PrintTo(const DepthCase& depth, std::ostream* os) { *os << depth.name; }

class DepthLimit : public ::testing::TestWithParam<DepthCase> {};

// The blocks kept are those of the report without a depth, figures of
// whole sub-trees included, less the tasks too deep.
TEST_P(DepthLimit, KeepsTheBlocksOfTheTasksNoDeeper) {
  // Depth of each task in kTree, counted from 0 at the top. A name missing here makes at() throw,
  // so a task added to the tree needs an entry.
  const std::map<std::string, uint32_t> levels = {{"Root", 0}, {"Early", 1}, {"Midnight", 2}, {"Open", 1}, {"Late", 2}};
  // The flat period runs from the 1st to the 31st and contains the three completions, so that the
  // depth alone decides what is left out.
  ReportContext context = GetParam().flat ? ContextOf(Day(1), Day(31), 75)
                                          : ContextOf(wxDefaultDateTime, wxDefaultDateTime, 75);
  // Taken before a depth is set: this is the unlimited report that the limited one is measured
  // against.
  const Lines every = Blocks(ReportOf(kTree, context));
  context.depth = GetParam().depth;
  const Lines limited = Blocks(ReportOf(kTree, context));

  Lines expected;
  for (const std::string& block : every) {
    if (levels.at(NameIn(block)) <= GetParam().depth) expected.push_back(block);
  }
  EXPECT_EQ(limited, expected);
  Lines names;
  for (const std::string& block : limited) names.push_back(NameIn(block));
  // The comparison above depends on what the unlimited report holds; the fixed names also catch a
  // block missing from both.
  EXPECT_EQ(names, GetParam().reported);
}

// Flat reports need a completion besides the depth: depth 0 leaves nothing, as Root is open, and
// depth 1 leaves Early without Open. The largest depth must still keep the whole tree, where
// adding 1 to it would wrap to 0.
INSTANTIATE_TEST_SUITE_P(
    WalkOutline, DepthLimit,
    ::testing::Values(DepthCase{"TopAloneIndented", 0, false, {"Root"}},
                      DepthCase{"TopAloneFlat", 0, true, {}},
                      DepthCase{"OneLevelIndented", 1, false, {"Root", "Early", "Open"}},
                      DepthCase{"OneLevelFlat", 1, true, {"Early"}},
                      DepthCase{"BeyondTheDeepestIndented", 3, false, {"Root", "Early", "Midnight", "Open", "Late"}},
                      DepthCase{"BeyondTheDeepestFlat", 3, true, {"Early", "Midnight", "Late"}},
                      DepthCase{"LargestDepth", UINT32_MAX, false, {"Root", "Early", "Midnight", "Open", "Late"}}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

// What follows the last block: the history of the reported tasks only.
std::string AfterTheBlocks(const std::string& report) {
  // An indented rule ends in the same characters, so the last block may be at any level.
  return report.substr(report.rfind(kRule + "\n") + kRule.size() + 1);
}

// The longest bar fills the 37 columns and the others are scaled to it and rounded: 1 hour of 4
// gives 9.25, shown as 9, and 2 of 4 gives 18.5, shown as 19.
TEST(WalkOutline, HistoryOfTheReportedTasksFollowsTheReport) {
  ReportContext context = ContextOf(wxDefaultDateTime, wxDefaultDateTime, 75);
  context.history = HistoryUnit::Week;
  // Early, Midnight and Late in weeks 11, 12 and 13; 37 columns for bars.
  EXPECT_EQ(AfterTheBlocks(ReportOf(kTree, context)),
            "\n"
            "Week     Tasks     Hours  Cumulative\n"
            "2026-W11     1         4           4  " + std::string(37, '#') + "\n"
            "2026-W12     1         1           5  " + std::string(9, '#') + "\n"
            "2026-W13     1         2           7  " + std::string(19, '#') + "\n");

  // Midnight and Late are at level 2, so their weeks disappear instead of showing as zero.
  context.depth = 1;
  EXPECT_EQ(AfterTheBlocks(ReportOf(kTree, context)),
            "\nWeek     Tasks     Hours  Cumulative\n2026-W11     1         4           4  " + std::string(37, '#') +
                "\n");

  // A new context also drops the depth set above. Early lies before the period, so the cumulative
  // hours start from Midnight's 1 and Late's 2, not from Early's 4.
  context = ContextOf(Day(15), Day(31), 75);
  context.history = HistoryUnit::Month;
  EXPECT_EQ(AfterTheBlocks(ReportOf(kTree, context)),
            "\nMonth    Tasks     Hours  Cumulative\n2026-03      2         3           3  " + std::string(37, '#') +
                "\n");
}

// Every top task in turn reports as it does alone, the first read ahead
// of the walk and the others when their turn comes; their sums and the
// history of all of them follow.
TEST(WalkOutline, EveryTopTaskReportsAsItDoesAlone) {
  // In hours, A is 2 + 2 with 2 spent, B is 6 with 6 spent and C is 2 + 0.5 with none spent.
  // Together that is 8 of 12.5, or 64%.
  const char* const tops[] = {
      "<task effort='1'><name>A</name><task completed='2026-03-10T09:30:00'><name>A1</name></task></task>",
      "<task effort='3' completed='2026-03-20T00:00:00'><name>B</name></task>",
      "<task><name>C</name><task effort='0.25'><name>C1</name></task></task>"};
  ReportContext context = ContextOf(wxDefaultDateTime, wxDefaultDateTime, 75);
  context.history = HistoryUnit::Week;
  Lines alone;
  for (const char* top : tops) {
    // Each single report ends in a history of its own, which Blocks leaves out.
    for (const std::string& block : Blocks(ReportOf(top, context))) alone.push_back(block);
  }
  const std::string every = std::string(tops[0]) + tops[1] + tops[2];
  const std::string report = ReportOfOutline(every, ReportFormat::Text, context, true);
  EXPECT_EQ(Blocks(report), alone);
  // Week 12 holds B's 6 hours and sets the full bar; A1's 2 hours in week 11 get 37 * 2 / 6 =
  // 12.3, shown as 12. C has no completion and adds no row.
  EXPECT_EQ(AfterTheBlocks(report),
            "\nTop-level tasks: 3; Completed: 64%; Hours: total 12.5, spent 8, remaining 4.5\n"
            "\nWeek     Tasks     Hours  Cumulative\n"
            "2026-W11     1         2           2  " + std::string(12, '#') + "\n"
            "2026-W12     1         6           8  " + std::string(37, '#') + "\n")
      << report;
}

}  // namespace

}  // namespace varnolt::report
