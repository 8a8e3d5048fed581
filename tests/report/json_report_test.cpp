// The JSON form against expected text: escapes, encoding, exact figures,
// nesting, both report forms, totals and history.
#include "json_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report_of.h"

namespace varnolt::report {
namespace {

// The head shared by the indented reports below: no period, file "in.xml". It stops after the
// comma, so each expectation goes on from "totals", and a test that uses it must pass that file
// name and no dates.
const std::string kIndentedHead = R"({"file":"in.xml","form":"indented","period":null,)";

// The figures are doubles written to full precision. Spent is 0.1 + 0.2 = 0.30000000000000004, and
// of 0.4 that gives 75.00000000000001 percent. Remaining is 0.1, though 0.4 minus that spent
// figure would print 0.09999999999999998, so neither rounding nor subtracting the printed figures
// gives this text.
TEST(JsonReport, IndentedFormOfTheHostileOutline) {
  // The raw string is broken off around the note's bytes because a raw string would keep \xc3 as
  // four characters. The JSON escapes such as \r and \" rely on just that. A task of zero hours
  // has a null percentage, as there is nothing to divide by.
  EXPECT_EQ(
      ReportOf(kHostileOutline, ReportFormat::Json, ContextFor("in.xml")),
      kIndentedHead +
          R"("totals":{"total":0.4,"spent":0.30000000000000004,"remaining":0.1,"percent_completed":75.00000000000001},"tasks":[
{"level":0,"name":"Say \"hi\", then <b> & ]]>","notes":["one, \"two\"","three\nfour","second note"],"hours_needed":0.1,"importance":2.5,"completed_at":null,"completed_on":null,"total":0.4,"spent":0.30000000000000004,"remaining":0.1,"percent_completed":75.00000000000001,"id":0,"parent":null,"path":["Say \"hi\", then <b> & ]]>"],"sub_tasks":[
{"level":1,"name":"","notes":["caf)" "\xc3\xa9 \xef\xbf\xbd bad \xef\xbf\xbd" R"( cut"],"hours_needed":0.1,"importance":2.5,"completed_at":"2026-03-10T09:30:00+00:00","completed_on":"2026-03-10","total":0.1,"spent":0.1,"remaining":0,"percent_completed":100,"id":1,"parent":0,"path":["Say \"hi\", then <b> & ]]>",""],"sub_tasks":[]},
{"level":1,"name":"CR\rLF\ntab\tend","notes":[],"hours_needed":0.2,"importance":2.5,"completed_at":"2026-03-20T18:45:10+00:00","completed_on":"2026-03-20","total":0.2,"spent":0.2,"remaining":0,"percent_completed":100,"id":2,"parent":0,"path":["Say \"hi\", then <b> & ]]>","CR\rLF\ntab\tend"],"sub_tasks":[]},
{"level":1,"name":"no hours","notes":[],"hours_needed":0,"importance":2.5,"completed_at":null,"completed_on":null,"total":0,"spent":0,"remaining":0,"percent_completed":null,"id":3,"parent":0,"path":["Say \"hi\", then <b> & ]]>","no hours"],"sub_tasks":[]}]}
]}
)");
}

// Each task's list of sub-tasks closes when the walk goes back above it.
TEST(JsonReport, SubTaskListsCloseAsLevelsEnd) {
  // From c at level 2 the walk goes back to d at level 1, so two tasks have to be closed before d
  // can open.
  std::string json =
      ReportOf("<task effort='0'><name>a</name><task><name>b</name><task><name>c</name></task></task>"
               "<task><name>d</name></task></task>",
               ReportFormat::Json, ContextFor("in.xml"));
  // Empty note lists would add brackets of their own to the shape. The 10 is the length of
  // "notes":[], and as each match is erased, the search from the start comes to an end.
  for (size_t notes = json.find("\"notes\":[]"); notes != std::string::npos; notes = json.find("\"notes\":[]"))
    json.erase(notes, 10);
  // The paths are lists too, which none of these names' brackets end.
  for (size_t path = json.find("\"path\":["); path != std::string::npos; path = json.find("\"path\":["))
    json.erase(path, json.find(']', path) + 1 - path);
  std::string shape;  // the names and brackets of the task list alone
  // The 8 skips "tasks": and lands on the list's opening bracket, which leaves out the brackets of
  // the head and totals before it.
  for (size_t at = json.find("\"tasks\":") + 8; at < json.size(); ++at) {
    const char c = json[at];
    if (c == '[' || c == ']' || c == '{' || c == '}') shape += c;
    // "name":" is 8 characters long too, so at + 8 is the first letter of the name. One letter is
    // enough because the names are a, b, c and d.
    if (json.compare(at, 8, "\"name\":\"") == 0) shape += json[at + 8];
  }
  // After c, "[]}" ends c and "]}" ends b, then d opens inside a's list. The last brace closes the
  // document's object, whose opening lies before the part scanned.
  EXPECT_EQ(shape, "[{a[{b[{c[]}]}{d[]}]}]}");
}

// A start date turns the report flat. The task completed on 10 March falls before the 15th and
// drops out, while the totals still cover the whole outline. Level, id, parent and path keep the
// task's place, and there is no "sub_tasks" key.
TEST(JsonReport, FlatFormIsOneListWithThePeriod) {
  // wxDateTime takes the day first and reads the date as local time, so the expected midnight at
  // +00:00 needs a zone with no offset on that day.
  const wxDateTime start(15, wxDateTime::Mar, 2026);
  EXPECT_EQ(ReportOf(kHostileOutline, ReportFormat::Json, ContextFor("in.xml", start)),
            R"({"file":"in.xml","form":"flat","period":{"start":"2026-03-15T00:00:00+00:00","end":null,"inclusive":false},)"
            R"("totals":{"total":0.4,"spent":0.30000000000000004,"remaining":0.1,"percent_completed":75.00000000000001},"tasks":[
{"level":1,"name":"CR\rLF\ntab\tend","notes":[],"hours_needed":0.2,"importance":2.5,"completed_at":"2026-03-20T18:45:10+00:00","completed_on":"2026-03-20","total":0.2,"spent":0.2,"remaining":0,"percent_completed":100,"id":2,"parent":0,"path":["Say \"hi\", then <b> & ]]>","CR\rLF\ntab\tend"]}
]}
)");
}

// A line for each task with its place in the outline, whatever the form, and
// one for the rest of the document last, the history in it.
TEST(JsonReport, LinesHoldOneTaskEachAndTheTotalsLast) {
  // Only a gives an effort, yet a, b and c come out at 2 hours each: 6 in total, 2 spent on c, 4
  // remaining, 33.33 percent.
  const std::string outline =
      "<task effort='1'><name>a</name><task><name>b</name><task completed='2026-03-10T09:30:00'><name>c</name>"
      "</task></task></task>";
  ReportContext context = ContextFor("in.xml", wxDateTime(1, wxDateTime::Mar, 2026));
  context.history = analysis::HistoryUnit::Month;
  // Only c is complete, so a and b get no line of their own and show only in c's path.
  EXPECT_EQ(ReportOfOutline(outline, ReportFormat::JsonLines, context),
            R"({"type":"task","level":2,"name":"c","notes":[],"hours_needed":2,"importance":1,)"
            R"("completed_at":"2026-03-10T09:30:00+00:00","completed_on":"2026-03-10","total":2,"spent":2,)"
            R"("remaining":0,"percent_completed":100,"id":2,"parent":1,"path":["a","b","c"]})"
            "\n"
            R"({"type":"totals","file":"in.xml","form":"flat","period":{"start":"2026-03-01T00:00:00+00:00",)"
            R"("end":null,"inclusive":false},"totals":{"total":6,"spent":2,"remaining":4,"percent_completed":)"
            R"(33.33333333333333},"history_unit":"month","history":[{"period":"2026-03","first_day":"2026-03-01",)"
            R"("tasks":1,"hours":2,"cumulative_hours":2}]})"
            "\n");
  const std::string indented = ReportOfOutline(outline, ReportFormat::JsonLines, ContextFor("in.xml"));
  EXPECT_EQ(indented.substr(0, indented.find('\n') + 1),
            R"({"type":"task","level":0,"name":"a","notes":[],"hours_needed":2,"importance":1,)"
            R"("completed_at":null,"completed_on":null,"total":6,"spent":2,"remaining":4,)"
            R"("percent_completed":33.33333333333333,)"
            R"("id":0,"parent":null,"path":["a"]})"
            "\n");
  // Three tasks and the totals make four lines, each ended by a newline.
  EXPECT_EQ(std::count(indented.begin(), indented.end(), '\n'), 4);
  // The search starts at size() - 2 to pass over the final newline, so it finds the one that ends
  // the line before.
  const std::string last = indented.substr(indented.rfind('\n', indented.size() - 2) + 1);
  // With position 0, rfind can match only at the very start, which makes this a test for a prefix.
  EXPECT_EQ(last.rfind(R"({"type":"totals","file":"in.xml","form":"indented",)", 0), 0u);
  EXPECT_EQ(last.find("\"tasks\""), std::string::npos);
}

TEST(JsonReport, EmptyListsStayValid) {
  // Both completions are in March 2026, after this end, so the flat list has no task.
  // wxDefaultDateTime, an invalid date, leaves the start open.
  const wxDateTime end(1, wxDateTime::Jan, 2026);
  const std::string none = ReportOf(kHostileOutline, ReportFormat::Json, ContextFor("in.xml", wxDefaultDateTime, end));
  EXPECT_EQ(none.substr(none.find("\"tasks\"")), "\"tasks\":[]}\n");

  // An outline without any task has no totals either.
  EXPECT_EQ(ReportOfOutline("", ReportFormat::Json, ContextFor("in.xml")),
            kIndentedHead + R"("totals":null,"tasks":[]})" + "\n");
  // With the last argument true, the totals are an object of zeros in place of null; the
  // percentage stays null, since 0 of 0 has none.
  EXPECT_EQ(ReportOfOutline("", ReportFormat::Json, ContextFor("in.xml"), true),
            kIndentedHead + R"("totals":{"total":0,"spent":0,"remaining":0,"percent_completed":null},"tasks":[]})" + "\n");
}

// Control characters are escaped; the path is read as UTF-8 and the
// document's text in its own encoding.
TEST(JsonReport, EscapesAndEncodings) {
  // The path holds é twice, as UTF-8 and as the lone byte \xe9. The lone byte is not valid UTF-8
  // and becomes U+FFFD, while the same byte in the document's name below reads as é in
  // Windows-1252.
  ReportContext context = ContextFor("dir \"x\"\\caf\xc3\xa9\xe9.xml");
  context.encoding = TextEncoding::Windows1252;
  const std::string json =
      ReportOf("<task><name>\x01\x1f\x7f/\\ caf\xe9 \x80</name><note>\x93q\x94</note></task>", ReportFormat::Json, context);
  EXPECT_EQ(json.substr(0, json.find(",\"form\"")), "{\"file\":\"dir \\\"x\\\"\\\\caf\xc3\xa9\xef\xbf\xbd.xml\"");
  const size_t name = json.find("\"name\"");
  // DEL and the slash pass unescaped: JSON requires escapes only for the quote, the backslash and
  // controls below 0x20.
  EXPECT_EQ(json.substr(name, json.find(",\"hours_needed\"") - name),
            "\"name\":\"\\u0001\\u001f\x7f/\\\\ caf\xc3\xa9 \xe2\x82\xac\",\"notes\":[\"\xe2\x80\x9cq\xe2\x80\x9d\"]");
}

TEST(JsonReport, FiguresThatAreNotFiniteAreNull) {
  // The effort itself is finite. At the 2 hours that an effort of 1 gave above, it comes to 2e308,
  // past the largest double of about 1.8e308, and JSON has no way to write infinity or NaN.
  const std::string json = ReportOf("<task effort='1e308' completed='2026-03-10T09:30:00'><name>huge</name></task>",
                                    ReportFormat::Json, ContextFor("in.xml"));
  EXPECT_NE(json.find(R"("totals":{"total":null,"spent":null,"remaining":null,"percent_completed":null})"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("hours_needed":null,"importance":1,)"), std::string::npos) << json;
}

// The sums over every top task stand for the totals when they are given.
TEST(JsonReport, TotalsOverAllTopTasks) {
  analysis::ReportedTops tops;
  tops.totals = analysis::SubtreeHours{12.5, 2.5, 10, 20};
  const ReportContext context = ContextFor("in.xml");
  MemoryOutput output;
  JsonReport report(output.writer(), context);
  // The text is compared before finish, so begin alone must have written everything up to the open
  // task list.
  report.begin(tops);
  EXPECT_EQ(output.text(),
            kIndentedHead + R"("totals":{"total":12.5,"spent":2.5,"remaining":10,"percent_completed":20},"tasks":[)");
}

TEST(JsonReport, HistoryRowsWhenAskedFor) {
  ReportContext context = ContextFor("in.xml");
  // The unit in the context brings in the history keys; the reports above without it end right
  // after the task list.
  context.history = analysis::HistoryUnit::Month;
  {
    MemoryOutput output;
    JsonReport report(output.writer(), context);
    report.begin({});
    report.finish({}, {
        {"2026-02", wxDateTime(1, wxDateTime::Feb, 2026), 1, 0.1, 0.1},
        {"2026-03", wxDateTime(1, wxDateTime::Mar, 2026), 2, 0.2, 0.30000000000000004},
    });
    EXPECT_EQ(output.text(), kIndentedHead + R"("totals":null,"tasks":[],"history_unit":"month","history":[
{"period":"2026-02","first_day":"2026-02-01","tasks":1,"hours":0.1,"cumulative_hours":0.1},
{"period":"2026-03","first_day":"2026-03-01","tasks":2,"hours":0.2,"cumulative_hours":0.30000000000000004}
]}
)");
  }
  MemoryOutput output;
  JsonReport report(output.writer(), context);
  report.begin({});
  // No rows still leave the unit and an empty list, closed on the same line, so a reader can tell
  // an empty history from one not asked for.
  report.finish({}, {});
  EXPECT_EQ(output.text(), kIndentedHead + R"("totals":null,"tasks":[],"history_unit":"month","history":[]}
)");
}

}  // namespace
}  // namespace varnolt::report
