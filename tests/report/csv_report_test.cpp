// The CSV form against expected text: quoting, encoding, exact figures,
// both report forms and the one table that each report holds.
#include "csv_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "report_of.h"

namespace varnolt::report {
namespace {

const std::string kHeader =
    "level,name,notes,hours_needed,importance,completed_at,completed_on,total,spent,remaining,percent_completed,id,"
    "parent,path";
// The path field of a task below the hostile outline's top, quoted.
const std::string kBelowHostileTop = "\"Say \"\"hi\"\", then <b> & ]]> / ";

// Rows ended as the format wants them, by CR LF.
std::string Rows(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\r\n";
  return text;
}

TEST(CsvReport, IndentedFormOfTheHostileOutline) {
  EXPECT_EQ(ReportOf(kHostileOutline, ReportFormat::Csv, ContextFor("in.xml")),
            Rows({kHeader,
                  "0,\"Say \"\"hi\"\", then <b> & ]]>\",\"one, \"\"two\"\"\nthree\nfour\nsecond note\","
                  "0.1,2.5,,,0.4,0.30000000000000004,0.1,75.00000000000001,0,,\"Say \"\"hi\"\", then <b> & ]]>\"",
                  // A task without a name has an empty one on its path.
                  "1,,caf\xc3\xa9 \xef\xbf\xbd bad \xef\xbf\xbd cut,"
                  "0.1,2.5,2026-03-10T09:30:00+00:00,2026-03-10,0.1,0.1,0,100,1,0," + kBelowHostileTop + "\"",
                  "1,\"CR\rLF\ntab\tend\",,0.2,2.5,2026-03-20T18:45:10+00:00,2026-03-20,0.2,0.2,0,100,2,0," +
                      kBelowHostileTop + "CR\rLF\ntab\tend\"",
                  // No hours at all: the share is not a number and has no value.
                  "1,no hours,,0,2.5,,,0,0,0,,3,0," + kBelowHostileTop + "no hours\""}));
}

TEST(CsvReport, FlatFormHasOnlyTheTasksCompletedInThePeriod) {
  const wxDateTime start(15, wxDateTime::Mar, 2026);
  EXPECT_EQ(ReportOf(kHostileOutline, ReportFormat::Csv, ContextFor("in.xml", start)),
            Rows({kHeader, "1,\"CR\rLF\ntab\tend\",,0.2,2.5,2026-03-20T18:45:10+00:00,2026-03-20,0.2,0.2,0,100,2,0," +
                               kBelowHostileTop + "CR\rLF\ntab\tend\""}));
  const wxDateTime later(1, wxDateTime::Apr, 2026);
  EXPECT_EQ(ReportOf(kHostileOutline, ReportFormat::Csv, ContextFor("in.xml", later)), Rows({kHeader}));
}

// Each byte that would end a field or a row quotes the field on its own:
// a reader takes a lone CR for the end of a row as well.
TEST(CsvReport, FieldWithOneByteThatEndsItIsQuoted) {
  const struct {
    const char* name;
    const char* field;
  } cases[] = {
      {"Line&#13;two", "\"Line\rtwo\""},
      {"Line&#10;two", "\"Line\ntwo\""},
      {"one, two", "\"one, two\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
  };
  for (const auto& c : cases) {
    const std::string xml = std::string("<task><name>") + c.name + "</name></task>";
    EXPECT_EQ(ReportOf(xml.c_str(), ReportFormat::Csv, ContextFor("in.xml")),
              Rows({kHeader, std::string("0,") + c.field + ",,2,1,,,2,0,2,0,0,," + c.field}))
        << c.name;
  }
}

TEST(CsvReport, SingleByteDocumentIsConvertedFromWindows1252) {
  ReportContext context = ContextFor("in.xml");
  context.encoding = TextEncoding::Windows1252;
  EXPECT_EQ(ReportOf("<task><name>caf\xe9 \x80 \x81</name><note>\x93q\x94</note></task>", ReportFormat::Csv, context),
            Rows({kHeader, "0,caf\xc3\xa9 \xe2\x82\xac \xef\xbf\xbd,\xe2\x80\x9cq\xe2\x80\x9d,2,1,,,2,0,2,0,0,,"
                           "caf\xc3\xa9 \xe2\x82\xac \xef\xbf\xbd"}));
}

// Hours beyond the largest double are infinite; the remaining hours of a
// completed task are then 0 times infinity, not a number. Neither has a
// value to give.
TEST(CsvReport, FiguresThatAreNotFiniteAreEmpty) {
  EXPECT_EQ(ReportOf("<task effort='1e308' completed='2026-03-10T09:30:00'><name>huge</name></task>",
                     ReportFormat::Csv, ContextFor("in.xml")),
            Rows({kHeader, "0,huge,,,1,2026-03-10T09:30:00+00:00,2026-03-10,,,,,0,,huge"}));
}

// A report that chooses `table` of three top tasks, every one reported,
// with a weekly history: 2 hours done in week 11, 2 in week 13, 4 open.
std::string TableOfThreeTops(CsvTable table) {
  ReportContext context = ContextFor("in.xml");
  context.history = analysis::HistoryUnit::Week;
  context.csvTable = table;
  return ReportOfOutline("<task effort='1' completed='2026-03-10T09:30:00'><name>one</name></task>"
                         "<task effort='1' completed='2026-03-24T09:30:00'><name>two</name></task>"
                         "<task effort='2'><name>three</name></task>",
                         ReportFormat::Csv, context, true);
}

// A reader takes a document for one table: whatever else the run made, the
// report holds the table chosen alone, with no empty row.
TEST(CsvReport, HoldsTheChosenTableAlone) {
  EXPECT_EQ(TableOfThreeTops(CsvTable::Tasks),
            Rows({kHeader, "0,one,,2,1,2026-03-10T09:30:00+00:00,2026-03-10,2,2,0,100,0,,one",
                  "0,two,,2,1,2026-03-24T09:30:00+00:00,2026-03-24,2,2,0,100,1,,two",
                  "0,three,,4,1,,,4,0,4,0,2,,three"}));
  EXPECT_EQ(TableOfThreeTops(CsvTable::History),
            Rows({"period,first_day,tasks,hours,cumulative_hours", "2026-W11,2026-03-09,1,2,2",
                  "2026-W12,2026-03-16,0,0,2", "2026-W13,2026-03-23,1,2,4"}));
  EXPECT_EQ(TableOfThreeTops(CsvTable::Totals),
            Rows({"top_level_tasks,total,spent,remaining,percent_completed", "3,8,4,4,50"}));
}

// What a report that chooses `table` writes after no task, of the sums
// `totals` over `tops` top tasks and of `history`.
std::string TableOf(CsvTable table, const std::optional<analysis::SubtreeHours>& totals, size_t tops,
                    const std::vector<analysis::HistoryRow>& history) {
  ReportContext context = ContextFor("in.xml");
  context.history = analysis::HistoryUnit::Week;
  context.csvTable = table;
  analysis::ReportedTops reported;
  reported.totals = totals;
  reported.entries.resize(tops);
  MemoryOutput output;
  CsvReport report(output.writer(), context);
  report.begin(reported);
  report.finish(reported, history);
  return output.text();
}

TEST(CsvReport, HistoryAndSumsCarryExactFigures) {
  EXPECT_EQ(TableOf(CsvTable::History, std::nullopt, 0,
                    {{"2026-W11", wxDateTime(9, wxDateTime::Mar, 2026), 2, 0.30000000000000004, 0.30000000000000004},
                     {"2026-W12", wxDateTime(16, wxDateTime::Mar, 2026), 0, 0, 0.30000000000000004},
                     {"2026-W13", wxDateTime(23, wxDateTime::Mar, 2026), 1, 1e21, 1e21}}),
            Rows({"period,first_day,tasks,hours,cumulative_hours",
                  "2026-W11,2026-03-09,2,0.30000000000000004,0.30000000000000004",
                  "2026-W12,2026-03-16,0,0,0.30000000000000004", "2026-W13,2026-03-23,1,1e+21,1e+21"}));
  EXPECT_EQ(TableOf(CsvTable::Totals, analysis::SubtreeHours{0.30000000000000004, 2.5, 1e21, 20}, 3, {}),
            Rows({"top_level_tasks,total,spent,remaining,percent_completed", "3,0.30000000000000004,2.5,1e+21,20"}));
}

// A history without a completed task, and the tops of an outline without
// tasks, are tables of a header alone.
TEST(CsvReport, TableWithoutRowsIsItsHeader) {
  EXPECT_EQ(TableOf(CsvTable::History, std::nullopt, 0, {}), Rows({"period,first_day,tasks,hours,cumulative_hours"}));
  EXPECT_EQ(TableOf(CsvTable::Totals, std::nullopt, 0, {}),
            Rows({"top_level_tasks,total,spent,remaining,percent_completed"}));
}

}  // namespace
}  // namespace varnolt::report
