/*
 * Renders task records through a framed block into memory and compares the summary lines found
 * between its rules with the expected text. The tests share one sample record, of which each takes
 * its own copy and changes only the fields it is about. The last test starts from a default record
 * instead, to put extreme doubles in every figure.
 */
#include "summary_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framed_block.h"
#include "analysis/local_days.h"
#include "memory_output.h"

namespace varnolt::report {

using analysis::TaskRecord;

namespace {

using Lines = std::vector<std::string>;

// The summary lines of a task, taken back out of a block wide enough to
// hold every line whole: the lines between the rules, without the bar.
Lines SummaryLines(const TaskRecord& task, bool omitNotes) {
  MemoryOutput output;
  FramedBlock block(output.writer(), 0, 1000);
  analysis::LocalDays days;
  BuildSummaryLines(task, omitNotes, days, block);
  block.close();
  const std::string text = output.text();
  Lines lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    // A rule has no leading bar and is dropped, while an empty summary line is a lone bar and is
    // kept as "".
    if (line[0] == '|') lines.push_back(line.substr(1));
    start = end + 1;
  }
  return lines;
}

TaskRecord WriteReport() {
  TaskRecord task;
  task.name = "Write report";
  task.hoursNeeded = 1;
  task.hoursTotal = 6;
  task.hoursSpent = 2;
  task.hoursRemaining = 4;
  // 33.333... percent, which the figures line shows to six significant digits as 33.3333.
  task.percentCompleted = 2.0 / 6.0 * 100.0;
  task.notes = {"first note", "second note"};
  return task;
}

TEST(BuildSummaryLines, NameHoursAndFigures) {
  EXPECT_EQ(SummaryLines(WriteReport(), true),
            (Lines{"Write report", " - Hr needed: 1", "Completed: 33.3333%; Hours: total 6, spent 2, remaining 4"}));
}

TEST(BuildSummaryLines, CompletedTaskShowsItsDate) {
  TaskRecord task = WriteReport();
  task.completedOn = wxDateTime(15, wxDateTime::Mar, 2007, 16, 30, 0);
  EXPECT_EQ(SummaryLines(task, true)[1], " - Hr needed: 1, Completed on: 03/15/07");
}

TEST(BuildSummaryLines, NotesFollowUnlessOmitted) {
  const TaskRecord task = WriteReport();
  EXPECT_EQ(SummaryLines(task, false),
            (Lines{"Write report", " - Hr needed: 1", "Completed: 33.3333%; Hours: total 6, spent 2, remaining 4",
                      "Notes:", "first note", "second note"}));
  EXPECT_EQ(SummaryLines(task, true).size(), 3u);
}

TEST(BuildSummaryLines, NoNotesLineWithoutNotes) {
  TaskRecord task = WriteReport();
  task.notes.clear();
  // Notes are asked for here, so the heading depends on there being some, not on the flag alone.
  EXPECT_EQ(SummaryLines(task, false).size(), 3u);
}

TEST(BuildSummaryLines, KeepsEmptyNameAndEmptyNoteLines) {
  TaskRecord task = WriteReport();
  task.name = {};
  task.notes = {"", "after"};
  const Lines lines = SummaryLines(task, false);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "after");
}

TEST(BuildSummaryLines, NameShowsEachCarriageReturnAsAHyphen) {
  TaskRecord task = WriteReport();
  // Returns at the start, at the end and side by side: none is trimmed or merged, so the last two
  // give two hyphens.
  task.name = "\rtwo\rwords\r\r";
  EXPECT_EQ(SummaryLines(task, true)[0], "-two-words--");
}

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(BuildSummaryLines, EveryFigureOfTheFiguresLineUsesTheSameText) {
  TaskRecord task;
  task.hoursNeeded = 0.1 + 0.2;
  // The sign of a NaN is not shown, unlike that of the zero and the infinity below.
  task.percentCompleted = -kNan;
  task.hoursTotal = -0.0;
  task.hoursSpent = kInf;
  task.hoursRemaining = -kInf;
  EXPECT_EQ(SummaryLines(task, true),
            (Lines{"", " - Hr needed: 0.3", "Completed: nan%; Hours: total -0, spent inf, remaining -inf"}));
}

}  // namespace

}  // namespace varnolt::report
