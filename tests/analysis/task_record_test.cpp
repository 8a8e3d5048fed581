// Task records built from small documents: own hours, sums over the
// sub-tree, what a sub-task inherits, names and notes.
#include "analysis/task_record.h"
#include "support/xml_error_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/reported_outline.h"
#include "analysis/task_figures.h"
#include "base/fatal_message.h"
#include "xml/parser.h"

namespace varnolt::analysis {

using xml::parseXmlText;
using xml::Utf8Lengths;
using xml::XmlElement;
using xml::XmlError;
using xml::XmlParseResult;

namespace {

// The records of every task of the document, in pre-order, with the
// defaults of the outermost task of a report.
std::vector<TaskRecord> RecordsOf(const std::string& xml) {
  XmlParseResult result;
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  // EXPECT rather than ASSERT, because a fatal assertion can stand only in a function that returns
  // void; a text that fails to parse is reported here with its source, and the reading goes on.
  EXPECT_EQ(result.code, XmlError::NoError) << xml;
  std::vector<TaskRecord> records;
  // Each entry already carries the sums of the tasks below it, so a record is built from its entry
  // alone, in whatever order the entries come. The last argument asks for the notes. Tests of
  // names go through NameOf instead, which copies the name while its document is still there.
  for (const OutlineEntry& entry : ComputeTaskFigures(top, kTopLevelDefaults))
    records.emplace_back(entry.task, entry.figures, true);
  return records;
}

// The outermost task, which pre-order puts first. With no record at all, at() throws instead of
// reading past the end.
TaskRecord RecordOf(const std::string& xml) { return RecordsOf(xml).at(0); }

// One start tag and the hours it must give. The attributes are pasted into the tag as written, so
// they bring their own quotes; the name becomes part of the test's name, where GoogleTest takes
// letters and digits but no blanks.
struct Effort {
  const char* name;
  const char* attributes;
  double hoursNeeded;
};

// GoogleTest finds PrintTo by the type of its argument and uses it to show the parameter; without
// it, the struct would be shown as raw bytes.
void PrintTo(const Effort& effort, std::ostream* os) { *os << effort.name; }

class OwnHours : public ::testing::TestWithParam<Effort> {};

TEST_P(OwnHours, AreTwiceTheEffort) {
  EXPECT_EQ(RecordOf(std::string("<task ") + GetParam().attributes + "/>").hoursNeeded, GetParam().hoursNeeded);
}

// The number is read as far as it goes and then doubled: " 2.5h" skips the blank, stops at the h
// and gives 2.5 * 2 = 5, while "abc" has no number and gives 0. A negative effort is kept, not
// raised to 0. Attribute names match in any letter case and the first match wins, so 1 and not 7
// counts in FirstOfTwo. Without the attribute the task takes the 2 hours of the top-level
// defaults.
INSTANTIATE_TEST_SUITE_P(TaskRecord, OwnHours,
                         ::testing::Values(Effort{"Fraction", "effort=\"1.5\"", 3}, Effort{"NoNumber", "effort=\"abc\"", 0},
                                           Effort{"Empty", "effort=\"\"", 0},
                                           Effort{"LeadingBlankAndTail", "effort=\" 2.5h\"", 5},
                                           Effort{"Negative", "effort=\"-1\"", -2},
                                           Effort{"NameInCapitals", "Effort=\"4\"", 8},
                                           Effort{"FirstOfTwo", "effort=\"1\" EFFORT=\"7\"", 2},
                                           Effort{"AbsentTakesTheDefault", "importance=\"3\"", 2}),
                         [](const ::testing::TestParamInfo<Effort>& info) { return std::string(info.param.name); });

// The two sub-hours leave out the task's own hours; the three figures after them include these.
// The total is spent plus remaining, and the percentage is the spent part of that total.
struct Figures {
  const char* name;
  const char* xml;
  double subHoursSpent, subHoursRemaining, hoursSpent, hoursRemaining, hoursTotal, percentCompleted;
};

void PrintTo(const Figures& figures, std::ostream* os) { *os << figures.name; }

class SubTreeFigures : public ::testing::TestWithParam<Figures> {};

// The doubles are compared exactly, not within a tolerance: the last two cases of the table differ
// from a wrong order of adding by no more than the last bits.
TEST_P(SubTreeFigures, AddUpTheHoursBelow) {
  const Figures& expected = GetParam();
  const TaskRecord record = RecordOf(expected.xml);
  EXPECT_EQ(record.subHoursSpent, expected.subHoursSpent);
  EXPECT_EQ(record.subHoursRemaining, expected.subHoursRemaining);
  EXPECT_EQ(record.hoursSpent, expected.hoursSpent);
  EXPECT_EQ(record.hoursRemaining, expected.hoursRemaining);
  EXPECT_EQ(record.hoursTotal, expected.hoursTotal);
  EXPECT_EQ(record.percentCompleted, expected.percentCompleted);
}

// The parent needs 2 hours, the completed sub-task 2 and the open one 6. With the parent open,
// that is 2 of 10 hours spent, or 20 percent.
const char kTwoSubTasks[] =
    "<task effort='1'><task effort='1' completed='2026-01-02T03:04:05'/><task effort='3'/></task>";
// The same hours with the parent completed. Its own 2 hours move to the spent side, giving 4 of
// 10, but the open sub-task's 6 stay remaining: completing a parent does not complete what lies
// below it.
const char kTwoSubTasksCompleted[] =
    "<task effort='1' completed='2026-01-01T00:00:00'>"
    "<task effort='1' completed='2026-01-02T03:04:05'/><task effort='3'/></task>";

// In SumsOverEveryLevel the hours are 2 for the top, 2 and 4 down the first branch, 1 and 1 down
// the second. The completed tasks, 4 and 1, give 5 spent; the open ones below the top, 2 and 1,
// give 3 remaining, and the top's own 2 make that 5. In OnlyExactTaskChildrenCount just the last
// child counts, 4 hours below and 6 with the parent's own 2.
INSTANTIATE_TEST_SUITE_P(
    TaskRecord, SubTreeFigures,
    ::testing::Values(
        Figures{"CompletedLeaf", "<task effort='2' completed='2026-08-04T10:15:00'/>", 0, 0, 4, 0, 4, 100},
        Figures{"OpenLeaf", "<task effort='2'/>", 0, 0, 0, 4, 4, 0},
        Figures{"OpenParent", kTwoSubTasks, 2, 6, 2, 8, 10, 20},
        Figures{"CompletedParent", kTwoSubTasksCompleted, 2, 6, 4, 6, 10, 40},
        Figures{"SumsOverEveryLevel",
                "<task effort='1'><task effort='1'><task effort='2' completed='2026-01-01T00:00:00'/></task>"
                "<task effort='0.5'><task effort='0.5' completed='2026-01-01T00:00:00'/></task></task>",
                5, 3, 5, 5, 10, 50},
        Figures{"OnlyExactTaskChildrenCount",
                "<task effort='1'><Task effort='5'/><TASK effort='5'/><item effort='5'/><task effort='2'/></task>", 0,
                4, 0, 6, 6, 0},
        // The sub-task's own sums come first and its own hours second:
        // (0.1 + 0.2) + 0.3 is not 0.1 + (0.3 + 0.2) in doubles.
        Figures{"AddsInTheOrderOfTheFigures",
                "<task effort='0'><task effort='0.05' completed='2026-01-01T00:00:00'/>"
                "<task effort='0.15' completed='2026-01-01T00:00:00'>"
                "<task effort='0.1' completed='2026-01-01T00:00:00'/></task></task>",
                (0.1 + 0.2) + 0.3, 0, (0.1 + 0.2) + 0.3, 0, (0.1 + 0.2) + 0.3, 100},
        // Past 2^53 doubles are 2 apart. The sub-task's own sums (1) come
        // first and round away, its own hours (2) stay: 2^53 + 2. Its own
        // hours first would give 2^53 + 2, then 2^53 + 3, rounded to 2^53 + 4.
        Figures{"OwnSumsBeforeOwnHoursPast2To53",
                "<task effort='0'><task effort='4503599627370496'/>"
                "<task effort='1'><task effort='0.5'/></task></task>",
                0, 9007199254740994.0, 0, 9007199254740994.0, 9007199254740994.0, 0}),
    [](const ::testing::TestParamInfo<Figures>& info) { return std::string(info.param.name); });

TEST(ComputeTaskFigures, EveryTaskInPreOrderWithItsLevel) {
  XmlParseResult result;
  // The empty element in capitals between b and d is no task: it must yield no entry and leave d
  // at level 1. The step from c to d goes up two levels and down one, which shows that the level
  // is restored after a deeper branch.
  const XmlElement top = parseXmlText(
      "<task><name>a</name><task><name>b</name><task><name>c</name></task></task><Task/>"
      "<task><name>d</name></task></task>",
      Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  std::vector<std::string> names;
  std::vector<uint32_t> levels;
  for (const OutlineEntry& entry : ComputeTaskFigures(top, kTopLevelDefaults)) {
    names.push_back(entry.task.childNamed("name").textAt(0));
    levels.push_back(entry.level);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(levels, (std::vector<uint32_t>{0, 1, 2, 1}));
}

// All that is checked of one task as a single value, so that the whole list compares at once and a
// failure shows every task's sums together.
struct SumsOfTask {
  std::string name;
  uint32_t level;
  double subHoursSpent, subHoursRemaining;
  // Needed by the comparison of the two vectors; the sums are compared exactly, which holds here
  // because sums of small powers of two are exact in doubles.
  bool operator==(const SumsOfTask& other) const {
    return name == other.name && level == other.level && subHoursSpent == other.subHoursSpent &&
           subHoursRemaining == other.subHoursRemaining;
  }
};

void PrintTo(const SumsOfTask& sums, std::ostream* os) {
  *os << sums.name << " at " << sums.level << ": " << sums.subHoursSpent << " spent, " << sums.subHoursRemaining
      << " remaining";
}

// Task n needs 2^n hours, so that each sum names the tasks it holds. Leaves
// sit before, between and after the tasks with sub-tasks, and a chain ends
// three levels at once.
TEST(ComputeTaskFigures, EachTaskGetsTheSumsOfItsOwnSubTasks) {
  XmlParseResult result;
  // An effort of 0.5 is 1 hour for t0, and each later task doubles that, up to 512 hours for t9.
  // The element in capitals is skipped with everything in it: the lower-case task inside would
  // otherwise add 2000 hours to t0.
  const XmlElement top = parseXmlText(
      "<task effort='0.5'><name>t0</name>"
      "<task effort='1' completed='2026-01-01T00:00:00'><name>t1</name></task>"
      "<task effort='2'><name>t2</name><task effort='4'><name>t3</name><note>n</note><task effort='8'><name>t4</name>"
      "<task effort='16' completed='2026-01-01T00:00:00'><name>t5</name></task></task></task></task>"
      "<task effort='32'><name>t6</name></task><Task effort='1000'><task effort='1000'/></Task>"
      "<task effort='64' completed='2026-01-01T00:00:00'><name>t7</name>"
      "<task effort='128'><name>t8</name></task>"
      "<task effort='256' completed='2026-01-01T00:00:00'><name>t9</name></task></task></task>",
      Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  std::vector<SumsOfTask> sums;
  for (const OutlineEntry& entry : ComputeTaskFigures(top, kTopLevelDefaults)) {
    sums.push_back({entry.task.childNamed("name").textAt(0), entry.level, entry.figures.subHoursSpent,
                    entry.figures.subHoursRemaining});
  }
  // A task's own hours show up in its ancestors' sums, not in its own. The 4 hours of t2 are in
  // t0's remaining sum, while t2 itself has 8 + 16 from t3 and t4, and 32 spent from t5. Leaves
  // have zeros, even when they follow a task with large sums, so nothing may carry over from one
  // sibling to the next.
  EXPECT_EQ(sums, (std::vector<SumsOfTask>{{"t0", 0, 2 + 32 + 128 + 512, 4 + 8 + 16 + 64 + 256},
                                           {"t1", 1, 0, 0},
                                           {"t2", 1, 32, 8 + 16},
                                           {"t3", 2, 32, 16},
                                           {"t4", 3, 32, 0},
                                           {"t5", 4, 0, 0},
                                           {"t6", 1, 0, 0},
                                           {"t7", 1, 512, 256},
                                           {"t8", 2, 0, 0},
                                           {"t9", 2, 0, 0}}));
}

TEST(TaskRecord, NotesAreReadOnlyWhenAskedFor) {
  XmlParseResult result;
  const XmlElement task = parseXmlText("<task><name>n</name><note>a note</note></task>", Utf8Lengths, &result);
  // Default figures will do, as the name and the notes come from the element itself.
  const TaskFigures figures;
  EXPECT_EQ(TaskRecord(task, figures, true).notes, LineList{"a note"});
  EXPECT_EQ(TaskRecord(task, figures, false).notes, LineList{});
  // Leaving out the notes does not leave out the name.
  EXPECT_EQ(TaskRecord(task, figures, false).name, "n");
}

TEST(TaskRecord, ShareOfNoHoursIsNotANumber) {
  const TaskRecord record = RecordOf("<task effort='0'/>");
  EXPECT_EQ(record.hoursTotal, 0);
  // The share is 0 of 0 hours. NaN is unequal even to itself, so it takes isnan to check it.
  // Whoever shows the percentage has to expect this value.
  EXPECT_TRUE(std::isnan(record.percentCompleted));
}

TEST(TaskRecord, SubTasksInheritEffortAndImportanceButNotCompletion) {
  const std::vector<TaskRecord> records = RecordsOf(
      "<task><task effort='5' importance='4' completed='2026-08-04T10:15:00'>"
      "<task/><task importance='0.5' effort='0.25'/></task></task>");
  // Fatal, since the lines below index the records without a check.
  ASSERT_EQ(records.size(), 4u);
  // The top has no attributes and shows the defaults it was given, 2 hours and importance 1.
  EXPECT_EQ(records[0].hoursNeeded, 2);
  EXPECT_EQ(records[0].importance, 1);
  EXPECT_EQ(records[1].hoursNeeded, 10);
  EXPECT_EQ(records[1].importance, 4);
  EXPECT_EQ(records[1].completedOn, wxDateTime(4, wxDateTime::Aug, 2026, 10, 15, 0));
  // This task has no attributes either, but takes the 10 hours and the importance 4 of its parent,
  // not the defaults of the top.
  EXPECT_EQ(records[2].hoursNeeded, 10);
  EXPECT_EQ(records[2].importance, 4);
  // A completion belongs to the task that has the stamp; inherited, it would count this task's 10
  // hours as spent too, giving 20 instead of 10 in the last check.
  EXPECT_FALSE(records[2].completedOn.IsValid());
  EXPECT_EQ(records[3].hoursNeeded, 0.5);
  EXPECT_EQ(records[3].importance, 0.5);
  EXPECT_EQ(records[0].hoursTotal, 2 + 10 + 10 + 0.5);
  EXPECT_EQ(records[0].hoursSpent, 10);
}

// Each reading of the outline takes a task's values from its parent's: the
// sums of the first reading and the own figures of the second agree, at the
// top task's own level and below.
TEST(TaskRecord, BothReadingsInheritFromTheParent) {
  // The vectors list the tasks in pre-order, the top first. In the third case the task with effort
  // 0.5 needs 1 hour and hands it to its sub-task, while the sibling after them goes back to the
  // top's 2 hours: 2 + 1 + 1 + 2 = 6.
  const struct {
    const char* xml;
    std::vector<double> hoursNeeded;
    std::vector<double> importance;
    double topTotal;
  } cases[] = {
      {"<task effort='5' importance='3'><task/></task>", {10, 10}, {3, 3}, 20},
      {"<task effort='5'><task><task importance='2'/></task></task>", {10, 10, 10}, {1, 1, 2}, 30},
      {"<task><task effort='0.5'><task/></task><task/></task>", {2, 1, 1, 2}, {1, 1, 1, 1}, 6},
  };
  for (const auto& c : cases) {
    const std::vector<TaskRecord> records = RecordsOf(c.xml);
    ASSERT_EQ(records.size(), c.hoursNeeded.size()) << c.xml;
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].hoursNeeded, c.hoursNeeded[i]) << c.xml << ", task " << i;
      EXPECT_EQ(records[i].importance, c.importance[i]) << c.xml << ", task " << i;
    }
    // The total comes from the sums of the first reading, so it would differ from the own hours
    // checked above if the two readings inherited differently.
    EXPECT_EQ(records[0].hoursTotal, c.topTotal) << c.xml;
  }
}

TEST(TaskRecord, IgnoresTextAfterTheSeconds) {
  const std::vector<TaskRecord> records = RecordsOf(
      "<task><task completed='2026-08-04T10:15:00.250'/><task completed='2026-08-04T10:15:00+02:00'/></task>");
  // The fraction is dropped and the offset is not applied: both stamps keep the clock time
  // 10:15:00 as written. Record 0 is the parent, which has no stamp.
  EXPECT_EQ(records[1].completedOn, wxDateTime(4, wxDateTime::Aug, 2026, 10, 15, 0));
  EXPECT_EQ(records[2].completedOn, wxDateTime(4, wxDateTime::Aug, 2026, 10, 15, 0));
}

class BadStamp : public ::testing::TestWithParam<const char*> {};

TEST_P(BadStamp, StopsTheWholeTree) {
  // The stamp sits three levels below the top, after a branch that reads well, so the error has to
  // come up through every level and no partial list is returned.
  const std::string xml = std::string("<task><task><name>a</name></task><task><task><task completed='") + GetParam() +
                          "'/></task></task></task>";
  XmlParseResult result;
  const XmlElement top = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  ASSERT_EQ(result.code, XmlError::NoError);
  try {
    ComputeTaskFigures(top, kTopLevelDefaults);
    // Reached only when nothing was thrown; without this line, a stamp read by mistake would let
    // the test pass.
    ADD_FAILURE() << "no message for " << GetParam();
  } catch (const FatalMessage& fatal) {
    EXPECT_EQ(fatal.text, "Can't parse completion date, terminating");
  }
}

// The stamp needs its date, the T and the time down to the seconds: a date alone, a blank in place
// of the T, a month 13 and missing seconds are each refused.
INSTANTIATE_TEST_SUITE_P(TaskRecord, BadStamp,
                         ::testing::Values("", "yesterday", "2026-08-04", "2026-08-04 10:15:00", "2026-13-04T10:15:00",
                                           "2026-08-04T10:15"));

// The label names the test, because here the name is the expected value. The document is a
// std::string, as one case is put together from k60.
struct Name {
  const char* label;
  std::string xml;
  std::string name;
};

void PrintTo(const Name& name, std::ostream* os) { *os << name.label; }

class TaskName : public ::testing::TestWithParam<Name> {};

// The record's name is a view of the document's text, read while it lives.
std::string NameOf(const std::string& xml) {
  XmlParseResult result;
  const XmlElement task = parseXmlText(xml.c_str(), Utf8Lengths, &result);
  return std::string(TaskRecord(task, TaskFigures(), false).name);
}

TEST_P(TaskName, IsTheFirstTextCut) { EXPECT_EQ(NameOf(GetParam().xml), GetParam().name); }

// Serves as the start of a longer name and as the expected result: 60 letters and ten digits go
// in, and the digits are cut off.
const std::string k60(60, 'n');

// Character references are decoded, and the line breaks they give stay in the name. The name's tag
// matches in any letter case, unlike those of tasks and notes. A missing or empty name gives an
// empty string, not an error.
INSTANTIATE_TEST_SUITE_P(
    TaskRecord, TaskName,
    ::testing::Values(Name{"Plain", "<task><name>Sign the lease</name></task>", "Sign the lease"},
                      Name{"CutToSixty", "<task><name>" + k60 + "0123456789</name></task>", k60},
                      // The report shows it as "-".
                      Name{"CarriageReturnStays", "<task><name>two&#13;words</name></task>", "two\rwords"},
                      Name{"LineFeedStays", "<task><name>two&#10;lines</name></task>", "two\nlines"},
                      Name{"TagInCapitals", "<task><NAME>shouted</NAME></task>", "shouted"},
                      Name{"FirstNameChild", "<task><name>first</name><name>second</name></task>", "first"},
                      Name{"NoNameChild", "<task/>", ""}, Name{"NameWithoutText", "<task><name/></task>", ""}),
    [](const ::testing::TestParamInfo<Name>& info) { return std::string(info.param.label); });

// One document and the lines its outermost task must have, over all of its notes in document
// order.
struct Notes {
  const char* label;
  const char* xml;
  LineList notes;
};

void PrintTo(const Notes& notes, std::ostream* os) { *os << notes.label; }

class TaskNotes : public ::testing::TestWithParam<Notes> {};

TEST_P(TaskNotes, SplitAtCarriageReturns) { EXPECT_EQ(RecordOf(GetParam().xml).notes, GetParam().notes); }

// Lines end at carriage returns alone, so a line feed after one stays at the start of the next
// line. A carriage return at the end leaves an empty last line. The lines of several notes follow
// one another in one list, with nothing to mark where a note begins. A note without text still
// gives one empty line, whereas a task without notes gives no lines.
INSTANTIATE_TEST_SUITE_P(
    TaskRecord, TaskNotes,
    ::testing::Values(Notes{"OneLine", "<task><note>one line</note></task>", {"one line"}},
                      Notes{"TwoLines", "<task><note>two&#13;words</note></task>", {"two", "words"}},
                      Notes{"TrailingCarriageReturn", "<task><note>text&#13;</note></task>", {"text", ""}},
                      Notes{"CarriageReturnAndLineFeed", "<task><note>a&#13;&#10;b</note></task>", {"a", "\nb"}},
                      Notes{"TwoNotes", "<task><note>a&#13;b</note><name>n</name><note>c</note></task>", {"a", "b", "c"}},
                      Notes{"NoteWithoutText", "<task><note/></task>", {""}},
                      Notes{"OtherLetterCaseIsNoNote", "<task><Note>x</Note><NOTE>y</NOTE></task>", {}},
                      Notes{"NotesOfSubTasksStayThere", "<task><task><note>below</note></task></task>", {}}),
    [](const ::testing::TestParamInfo<Notes>& info) { return std::string(info.param.label); });

}  // namespace

}  // namespace varnolt::analysis
