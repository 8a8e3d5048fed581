// The rows of the workbook's sheets, as the writer hands them to the
// library: which cell is a number, a text or a date, what each holds, and
// the level that the outline groups each task at.
#include "sheet_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report_of.h"

namespace varnolt::report {
namespace {

using Kind = SheetCell::Kind;

// The rows of the tasks that a run with `context` shows of the outline of
// `tasks`.
std::vector<SheetRow> TaskRows(const std::string& tasks, const ReportContext& context) {
  analysis::ReportedOutline outline = ReadOutline(OutlineOf(tasks), context);
  std::vector<SheetRow> rows;
  while (outline.topsToCome()) {
    const analysis::OutlineFigures top = outline.takeTop();
    analysis::ForEachShownTask(top,
                               [&](const analysis::ShownTask& task) { rows.push_back(TaskSheetRow(task, context)); });
  }
  return rows;
}

SheetCell Number(double number) {
  SheetCell cell;
  cell.kind = Kind::Number;
  cell.number = number;
  return cell;
}

SheetCell Text(const std::string& text) {
  SheetCell cell;
  cell.kind = Kind::Text;
  cell.text = text;
  return cell;
}

SheetCell Time(Kind kind, analysis::CalendarDay day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0) {
  SheetCell cell;
  cell.kind = kind;
  cell.time = {day, hour, minute, second};
  return cell;
}

const SheetCell kEmpty{};

std::string Describe(const SheetCell& cell) {
  switch (cell.kind) {
    case Kind::Empty: return "empty";
    case Kind::Number: return "number " + std::to_string(cell.number);
    case Kind::Text: return "text '" + cell.text + "'";
    case Kind::DateTime:
    case Kind::Date: {
      const analysis::LocalTime& t = cell.time;
      return std::string(cell.kind == Kind::Date ? "date " : "date-time ") + std::to_string(t.date.year) + "-" +
             std::to_string(t.date.month) + "-" + std::to_string(t.date.day) + " " + std::to_string(t.hour) + ":" +
             std::to_string(t.minute) + ":" + std::to_string(t.second);
    }
  }
  return "?";
}

bool SameCell(const SheetCell& a, const SheetCell& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Kind::Empty: return true;
    // Exactly: the workbook is to hold the very double.
    case Kind::Number: return a.number == b.number;
    case Kind::Text: return a.text == b.text;
    case Kind::DateTime:
    case Kind::Date:
      return a.time.date.year == b.time.date.year && a.time.date.month == b.time.date.month &&
             a.time.date.day == b.time.date.day && a.time.hour == b.time.hour && a.time.minute == b.time.minute &&
             a.time.second == b.time.second;
  }
  return false;
}

void ExpectCells(const std::vector<SheetCell>& cells, const std::vector<SheetCell>& expected) {
  ASSERT_EQ(cells.size(), expected.size());
  for (size_t column = 0; column < cells.size(); ++column)
    EXPECT_TRUE(SameCell(cells[column], expected[column]))
        << "column " << column << ": " << Describe(cells[column]) << ", expected " << Describe(expected[column]);
}

// The case runs in UTC: local time is the time stamp's.
TEST(SheetRows, TaskRowsOfTheHostileOutline) {
  const std::vector<SheetRow> rows = TaskRows(kHostileOutline, ContextFor("in.xml"));
  ASSERT_EQ(rows.size(), 4u);
  ExpectCells(rows[0].cells, {Number(0), Text("Say \"hi\", then <b> & ]]>"),
                              Text("one, \"two\"\nthree\nfour\nsecond note"), Number(0.1), Number(2.5), kEmpty, kEmpty,
                              Number(0.4), Number(0.30000000000000004), Number(0.1), Number(75.00000000000001)});
  // An empty name has no text to hold; the notes' invalid bytes are U+FFFD.
  ExpectCells(rows[1].cells,
              {Number(1), kEmpty, Text("caf\xc3\xa9 \xef\xbf\xbd bad \xef\xbf\xbd cut"), Number(0.1), Number(2.5),
               Time(Kind::DateTime, {2026, 3, 10}, 9, 30, 0), Time(Kind::Date, {2026, 3, 10}), Number(0.1), Number(0.1),
               Number(0), Number(100)});
  ExpectCells(rows[2].cells, {Number(1), Text("CR\rLF\ntab\tend"), kEmpty, Number(0.2), Number(2.5),
                              Time(Kind::DateTime, {2026, 3, 20}, 18, 45, 10), Time(Kind::Date, {2026, 3, 20}),
                              Number(0.2), Number(0.2), Number(0), Number(100)});
  // No hours at all: the share is not a number and has no value.
  ExpectCells(rows[3].cells, {Number(1), Text("no hours"), kEmpty, Number(0), Number(2.5), kEmpty, kEmpty, Number(0),
                              Number(0), Number(0), kEmpty});
  EXPECT_EQ(rows[0].cells.size(), kTaskColumns.size());
}

// What a spreadsheet would read as a formula, a number or a command is a
// name all the same.
TEST(SheetRows, NamesThatLookLikeFormulasOrNumbersStayText) {
  for (const char* name : {"=1+2", "=HYPERLINK(\"x\")", "+41", "-3", "@SUM(A1)", "42", "1e5", "TRUE", "2026-03-10"}) {
    std::string xml = "<task><name>";
    for (const char* c = name; *c != '\0'; ++c) xml += *c == '"' ? std::string("&quot;") : std::string(1, *c);
    xml += "</name></task>";
    const std::vector<SheetRow> rows = TaskRows(xml, ContextFor("in.xml"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(SameCell(rows[0].cells[1], Text(name))) << name << ": " << Describe(rows[0].cells[1]);
  }
}

TEST(SheetRows, SingleByteDocumentIsConvertedFromWindows1252) {
  ReportContext context = ContextFor("in.xml");
  context.encoding = TextEncoding::Windows1252;
  const std::vector<SheetRow> rows = TaskRows("<task><name>caf\xe9 \x80</name><note>\x93q\x94</note></task>", context);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(SameCell(rows[0].cells[1], Text("caf\xc3\xa9 \xe2\x82\xac")));
  EXPECT_TRUE(SameCell(rows[0].cells[2], Text("\xe2\x80\x9cq\xe2\x80\x9d")));
}

// A chain of tasks, each the only sub-task of the one before, `depth`
// levels below the top.
std::string Chain(int depth) {
  std::string xml;
  for (int level = 0; level <= depth; ++level)
    xml += "<task effort='1' completed='2026-03-1" + std::to_string(level % 10) + "T12:00:00'><name>L" +
           std::to_string(level) + "</name>";
  for (int level = 0; level <= depth; ++level) xml += "</task>";
  return xml;
}

TEST(SheetRows, IndentedFormGroupsEachTaskAtItsLevelUpToTheDeepest) {
  const std::vector<SheetRow> rows = TaskRows(Chain(9), ContextFor("in.xml"));
  ASSERT_EQ(rows.size(), 10u);
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 7, 7};
  for (size_t row = 0; row < rows.size(); ++row) {
    EXPECT_EQ(rows[row].outlineLevel, expected[row]) << "row " << row;
    // The level column keeps the task's own level.
    EXPECT_TRUE(SameCell(rows[row].cells[0], Number(static_cast<double>(row))));
  }
}

TEST(SheetRows, FlatFormGroupsNothing) {
  const ReportContext flat =
      ContextFor("in.xml", wxDateTime(1, wxDateTime::Mar, 2026), wxDateTime(1, wxDateTime::Apr, 2026));
  const std::vector<SheetRow> rows = TaskRows(Chain(9), flat);
  ASSERT_EQ(rows.size(), 10u);
  for (const SheetRow& row : rows) EXPECT_EQ(row.outlineLevel, 0);
  EXPECT_TRUE(SameCell(rows[9].cells[0], Number(9)));
}

// Spreadsheets disagree on the days before March 1900, counting a 29
// February 1900 or not: a completion before it is written as its text.
TEST(SheetRows, CompletionBeforeMarch1900IsText) {
  const struct {
    const char* stamp;
    SheetCell at, on;
  } cases[] = {
      {"1900-02-28T23:59:59", Text("1900-02-28T23:59:59+00:00"), Text("1900-02-28")},
      {"1900-03-01T00:00:00", Time(Kind::DateTime, {1900, 3, 1}), Time(Kind::Date, {1900, 3, 1})},
      {"1066-10-14T09:00:00", Text("1066-10-14T09:00:00+00:00"), Text("1066-10-14")},
      {"9999-12-31T23:59:59", Time(Kind::DateTime, {9999, 12, 31}, 23, 59, 59), Time(Kind::Date, {9999, 12, 31})},
  };
  for (const auto& c : cases) {
    const std::string xml = std::string("<task completed='") + c.stamp + "'><name>t</name></task>";
    const std::vector<SheetRow> rows = TaskRows(xml, ContextFor("in.xml"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(SameCell(rows[0].cells[5], c.at)) << c.stamp << ": " << Describe(rows[0].cells[5]);
    EXPECT_TRUE(SameCell(rows[0].cells[6], c.on)) << c.stamp << ": " << Describe(rows[0].cells[6]);
  }
}

TEST(SheetRows, TotalsAndHistoryRows) {
  ExpectCells(TotalsSheetRow(3, {21, 12, 9, 57.142857142857146}).cells,
              {Number(3), Number(21), Number(12), Number(9), Number(57.142857142857146)});
  ExpectCells(TotalsSheetRow(2, {0, 0, 0, NAN}).cells, {Number(2), Number(0), Number(0), Number(0), kEmpty});

  analysis::HistoryRow week;
  week.period = "2026-W37";
  week.firstDay = wxDateTime(7, wxDateTime::Sep, 2026);
  week.tasks = 2;
  week.hours = 4.5;
  week.cumulativeHours = 10.25;
  ExpectCells(HistorySheetRow(week).cells,
              {Text("2026-W37"), Time(Kind::Date, {2026, 9, 7}), Number(2), Number(4.5), Number(10.25)});
  EXPECT_EQ(HistorySheetRow(week).outlineLevel, 0);
}

TEST(SheetRows, ShownWidthCountsCharactersOfTheLongestLine) {
  EXPECT_EQ(ShownWidth(Text("caf\xc3\xa9")), 4u);
  EXPECT_EQ(ShownWidth(Text("short\nthe longest\nmid")), 11u);
  EXPECT_EQ(ShownWidth(Number(0.30000000000000004)), 3u);  // 0.3 to 15 digits
  EXPECT_EQ(ShownWidth(Number(-1234.5)), 7u);
  EXPECT_EQ(ShownWidth(kEmpty), 0u);
}

}  // namespace
}  // namespace varnolt::report
