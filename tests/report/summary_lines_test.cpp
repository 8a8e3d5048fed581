#include "report/summary_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

TaskRecord WriteReport() {
  TaskRecord task;
  task.name = "Write report";
  task.hoursNeeded = 1;
  task.hoursTotal = 6;
  task.hoursSpent = 2;
  task.hoursRemaining = 4;
  task.percentCompleted = 2.0 / 6.0 * 100.0;
  task.notes = {"first note", "second note"};
  return task;
}

TEST(BuildSummaryLines, NameHoursAndFigures) {
  EXPECT_EQ(BuildSummaryLines(WriteReport(), true),
            (LineList{"Write report", " - Hr needed: 1", "Completed: 33.3333%; Hours: total 6, spent 2, remaining 4"}));
}

TEST(BuildSummaryLines, CompletedTaskShowsItsDate) {
  TaskRecord task = WriteReport();
  task.completedOn = wxDateTime(15, wxDateTime::Mar, 2007, 16, 30, 0);
  EXPECT_EQ(BuildSummaryLines(task, true)[1], " - Hr needed: 1, Completed on: 03/15/07");
}

TEST(BuildSummaryLines, NotesFollowUnlessOmitted) {
  const TaskRecord task = WriteReport();
  EXPECT_EQ(BuildSummaryLines(task, false),
            (LineList{"Write report", " - Hr needed: 1", "Completed: 33.3333%; Hours: total 6, spent 2, remaining 4",
                      "Notes:", "first note", "second note"}));
  EXPECT_EQ(BuildSummaryLines(task, true).size(), 3u);
}

TEST(BuildSummaryLines, NoNotesLineWithoutNotes) {
  TaskRecord task = WriteReport();
  task.notes.clear();
  EXPECT_EQ(BuildSummaryLines(task, false).size(), 3u);
}

TEST(BuildSummaryLines, KeepsEmptyNameAndEmptyNoteLines) {
  TaskRecord task = WriteReport();
  task.name.clear();
  task.notes = {"", "after"};
  const LineList lines = BuildSummaryLines(task, false);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "after");
}

struct Figure {
  const char* name;
  double value;
  const char* text;
};

void PrintTo(const Figure& figure, std::ostream* os) { *os << figure.name; }

class FigureText : public ::testing::TestWithParam<Figure> {};

TEST_P(FigureText, IsTheStreamDefault) {
  TaskRecord task = WriteReport();
  task.hoursNeeded = GetParam().value;
  EXPECT_EQ(BuildSummaryLines(task, true)[1], std::string(" - Hr needed: ") + GetParam().text);
}

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    BuildSummaryLines, FigureText,
    ::testing::Values(Figure{"Whole", 5, "5"}, Figure{"Half", 2.5, "2.5"}, Figure{"Quarter", 0.25, "0.25"},
                      Figure{"SixDigits", 200.0 / 3.0, "66.6667"}, Figure{"Negative", -3.5, "-3.5"},
                      Figure{"NegativeZero", -0.0, "-0"}, Figure{"BelowAMillion", 999999.4, "999999"},
                      Figure{"RoundsUpToAMillion", 999999.5, "1e+06"}, Figure{"AMillion", 1e6, "1e+06"},
                      Figure{"Large", 123456789, "1.23457e+08"}, Figure{"SmallestFixed", 0.0001, "0.0001"},
                      Figure{"Tiny", 0.00001234, "1.234e-05"}, Figure{"NotANumber", kNan, "nan"},
                      Figure{"NotANumberWithSignBit", std::copysign(kNan, -1.0), "nan"},
                      Figure{"ZeroByZero", 0.0 / std::atof("0"), "nan"}, Figure{"Infinity", kInf, "inf"},
                      Figure{"NegativeInfinity", -kInf, "-inf"}),
    [](const ::testing::TestParamInfo<Figure>& info) { return std::string(info.param.name); });

TEST(BuildSummaryLines, EveryFigureOfTheFiguresLineUsesTheSameText) {
  TaskRecord task;
  task.percentCompleted = -kNan;
  task.hoursTotal = 0;
  task.hoursSpent = kInf;
  task.hoursRemaining = -kInf;
  EXPECT_EQ(BuildSummaryLines(task, true)[2], "Completed: nan%; Hours: total 0, spent inf, remaining -inf");
}

}  // namespace
