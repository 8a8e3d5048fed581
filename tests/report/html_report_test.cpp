// The HTML page in process: what a hostile outline's names and notes turn
// into, the shape of the tree, the head, and what the chart draws.
#include "html_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/subtree_hours.h"
#include "report/outline_walk.h"
#include "memory_output.h"
#include "report_of.h"
#include "xml/parser.h"

namespace varnolt::report {
namespace {

using analysis::HistoryUnit;

// Six tasks, four levels; every name and note tries to leave its element.
const char kHostile[] =
    "<task effort='2'><name>&lt;script&gt;document.body.dataset.ran=1&lt;/script&gt;</name>"
    "<note>\"&gt;&lt;img src=x onerror=alert(1)&gt;&#13;a &amp; b ]]&gt; 'q'</note>"
    "<task effort='1' completed='2026-03-10T09:30:00'><name>\"&gt;&lt;img src=x onerror=alert(1)&gt;</name>"
    "<task effort='0.5' completed='2026-03-20T00:00:00'><name></name>"
    "<task effort='1'><name>deep, \"quoted\"</name></task></task></task>"
    "<task effort='1.5'><name>R&amp;D ]]&gt;</name>"
    "<task effort='1' completed='2026-03-25T18:45:10'><name>Late</name></task></task></task>";

wxDateTime Day(int day, wxDateTime::Month month = wxDateTime::Mar, int year = 2026) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year);
}

// The tasks of `xml` and a context with the bounds given, as the run
// makes it; the first task reported, or with `allTopTasks` every one.
struct Outline {
  explicit Outline(std::string xml, const wxDateTime& start = wxDefaultDateTime,
                   const wxDateTime& end = wxDefaultDateTime)
      : tasks(std::move(xml)) {
    context.startDate = start;
    context.endDate = end;
    context.flat = start.IsValid() || end.IsValid();
  }
  std::string tasks;
  bool allTopTasks = false;
  ReportContext context;
};

std::string Page(const Outline& outline) {
  return ReportOfOutline(outline.tasks, ReportFormat::Html, outline.context, outline.allTopTasks);
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Reads the page's tags in order: every element must close in the order it
// opened. Gives the depth of each task element among the task elements
// around it, or a note of the first tag out of place.
std::vector<std::string> TaskDepths(const std::string& page) {
  const std::vector<std::string> voidElements = {"meta", "!DOCTYPE"};
  std::vector<std::pair<std::string, bool>> open;  // name, is a task
  std::vector<std::string> depths;
  int tasks = 0;
  for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const size_t end = page.find('>', at);
    const std::string tag = page.substr(at + 1, end - at - 1);
    const bool closing = tag[0] == '/';
    const std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" />", closing ? 1 : 0) - (closing ? 1 : 0));
    if (std::find(voidElements.begin(), voidElements.end(), name) != voidElements.end() || tag.back() == '/') continue;
    if (closing) {
      if (open.empty() || open.back().first != name) return {"stray </" + name + ">"};
      tasks -= open.back().second ? 1 : 0;
      open.pop_back();
      continue;
    }
    const bool task = tag.find("class=\"task\"") != std::string::npos;
    if (task) depths.push_back(std::to_string(tasks++));
    open.emplace_back(name, task);
  }
  if (!open.empty()) return {"<" + open.back().first + "> left open"};
  return depths;
}

TEST(HtmlReport, AllowsNothingToLoadOrRun) {
  const std::string page = Page(Outline(kHostile));
  EXPECT_TRUE(Has(page,
                  "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
                  "'unsafe-inline'; base-uri 'none'; form-action 'none'\">"));
  EXPECT_FALSE(Has(page, "<script"));
  EXPECT_FALSE(Has(page, "<img"));
}

TEST(HtmlReport, ShowsHostileNamesAndNotesAsText) {
  const std::string page = Page(Outline(kHostile));
  for (const char* piece : {
           "<title>&lt;script&gt;document.body.dataset.ran=1&lt;/script&gt; \xe2\x80\x93 hours</title>",
           "<h1>&lt;script&gt;document.body.dataset.ran=1&lt;/script&gt;</h1>",
           "<span class=\"name\">&lt;script&gt;document.body.dataset.ran=1&lt;/script&gt;</span>",
           "<span class=\"name\">&quot;&gt;&lt;img src=x onerror=alert(1)&gt;</span>",
           "<span class=\"name\"></span>",
           "<span class=\"name\">deep, &quot;quoted&quot;</span>",
           "<span class=\"name\">R&amp;D ]]&gt;</span>",
           // A note's lines, split at carriage returns, each on a line.
           "<div class=\"notes\">&quot;&gt;&lt;img src=x onerror=alert(1)&gt;\na &amp; b ]]&gt; &#39;q&#39;</div>",
       }) {
    EXPECT_TRUE(Has(page, piece)) << piece;
  }
}

// The outline that every format is tried on.
TEST(HtmlReport, CarriesTheSharedHostileOutlineWhole) {
  const std::string page =
      ReportOf(kHostileOutline, ReportFormat::Html, ReportContext());
  for (const char* piece : {
           "<span class=\"name\">Say &quot;hi&quot;, then &lt;b&gt; &amp; ]]&gt;</span>",
           "<div class=\"notes\">one, &quot;two&quot;\nthree\nfour\nsecond note</div>",
           "<span class=\"name\"></span>",
           "<div class=\"notes\">caf\xc3\xa9 \xef\xbf\xbd bad \xef\xbf\xbd cut</div>",
           // Not cut, and the carriage return kept: HTML reads it as a line end.
           "<span class=\"name\">CR\rLF\ntab\tend</span>",
           "<span class=\"pct\">no hours</span>",
           "spent <data value=\"0.30000000000000004\">0.3</data> h",
           "<span class=\"pct\"><data value=\"75.00000000000001\">75</data>%</span>",
           // A figure that its text gives exactly needs no value besides.
           "importance 2.5 \xc2\xb7",
       }) {
    EXPECT_TRUE(Has(page, piece)) << piece;
  }
  EXPECT_EQ(TaskDepths(page), (std::vector<std::string>{"0", "1", "1", "1"}));
}

TEST(HtmlReport, ConvertsTheDocumentsTextToUtf8) {
  Outline outline("<task><name>\x93" "caf\xe9\x94 \x80</name><note>na\xefve</note></task>");
  outline.context.encoding = TextEncoding::Windows1252;
  std::string page = Page(outline);
  EXPECT_TRUE(Has(page, "<span class=\"name\">\xe2\x80\x9c" "caf\xc3\xa9\xe2\x80\x9d \xe2\x82\xac</span>"));
  EXPECT_TRUE(Has(page, "<div class=\"notes\">na\xc3\xafve</div>"));

  Outline utf8("<task><name>bad \xff byte</name></task>");
  page = Page(utf8);
  EXPECT_TRUE(Has(page, "<span class=\"name\">bad \xef\xbf\xbd byte</span>"));
}

// Sub-trees open down to the second level; a task without sub-tasks is no
// sub-tree, and every element closes where its task ends.
TEST(HtmlReport, NestsTheIndentedTasksAsTheOutlineDoes) {
  const std::string page = Page(Outline(kHostile));
  EXPECT_EQ(TaskDepths(page), (std::vector<std::string>{"0", "1", "2", "3", "1", "2"}));
  EXPECT_EQ(Count(page, "\" open><summary"), 3u);
  EXPECT_EQ(Count(page, "\"><summary class=\"row\""), 1u);
  EXPECT_TRUE(Has(page, "\"><summary class=\"row\"><span class=\"name\"></span>"));
  EXPECT_TRUE(Has(page, "\" open><summary class=\"row\"><span class=\"name\">R&amp;D"));
  EXPECT_TRUE(Has(page, "\"><div class=\"row\"><span class=\"name\">Late</span>"));
}

// Each task's element tells its id, its parent's and its path, the names
// escaped as everywhere; in the flat list too, whose tasks' parents are not
// on it.
TEST(HtmlReport, CarriesEachTasksPlaceInTheOutline) {
  const std::string top = "&lt;script&gt;document.body.dataset.ran=1&lt;/script&gt;";
  const std::string page = Page(Outline(kHostile));
  EXPECT_TRUE(Has(page, "<details class=\"task\" data-id=\"0\" title=\"" + top + "\" open>"));
  EXPECT_TRUE(Has(page, "<div class=\"task\" data-id=\"3\" data-parent=\"2\" title=\"" + top +
                            " / &quot;&gt;&lt;img src=x onerror=alert(1)&gt; /  / deep, &quot;quoted&quot;\">"));
  const std::string list = Page(Outline(kHostile, Day(21), Day(31)));
  EXPECT_EQ(Count(list, "<li class=\"task\""), 1u);
  EXPECT_TRUE(Has(list, "<li class=\"task\" data-id=\"5\" data-parent=\"4\" title=\"" + top +
                            " / R&amp;D ]]&gt; / Late\">"));
}

// Below the fourth level a sub-tree is no disclosure of its own: it opens
// with the one around it.
TEST(HtmlReport, NestsSubTreesBelowTheFourthLevelInTheirClosedAncestor) {
  std::string xml;
  for (int level = 0; level <= 6; ++level) xml += "<task effort='1'><name>L" + std::to_string(level) + "</name>";
  for (int level = 0; level <= 6; ++level) xml += "</task>";
  const std::string page = Page(Outline(xml));
  EXPECT_EQ(TaskDepths(page), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(Count(page, "<details class=\"task\""), 4u);
  EXPECT_TRUE(Has(page, "<details class=\"task\" data-id=\"3\" data-parent=\"2\" title=\"L0 / L1 / L2 / L3\">"
                        "<summary class=\"row\"><span class=\"name\">L3</span>"));
  EXPECT_TRUE(Has(page, "<div class=\"task\" data-id=\"4\" data-parent=\"3\" title=\"L0 / L1 / L2 / L3 / L4\">"
                        "<div class=\"row\"><span class=\"name\">L4</span>"));
  EXPECT_TRUE(Has(page, "<div class=\"task\" data-id=\"6\" data-parent=\"5\" title=\"L0 / L1 / L2 / L3 / L4 / L5 / L6\">"
                        "<div class=\"row\"><span class=\"name\">L6</span>"));
}

TEST(HtmlReport, GivesEachTaskItsFiguresAsText) {
  const std::string page = Page(Outline(kHostile));
  // The root: 4 h of its own and 10 below it, 5 of them done.
  // Each figure apart from the next in the row's text, the bar named.
  EXPECT_TRUE(Has(page,
                  "</span> <span class=\"share\"><progress aria-label=\"completed\" max=\"100\" value=\"35.7143\">"
                  "</progress> <span class=\"pct\"><data "
                  "value=\"35.714285714285715\">35.7143</data>%</span></span> <span class=\"figures\"><span "
                  "class=\"hours\">total 14 h, spent 5 h, "
                  "remaining 9 h</span> "
                  "\xc2\xb7 own 4 h \xc2\xb7 importance 1</span>"));
  EXPECT_TRUE(Has(page, "\xc2\xb7 completed <time datetime=\"2026-03-25T18:45:10+00:00\">2026-03-25 18:45</time>"));
  // A figure that needs all 17 digits keeps them in its value.
  const std::string exact = Page(Outline("<task effort='0.1'><name>a</name><task effort='0.05'/></task>"));
  EXPECT_TRUE(Has(exact, "total <data value=\"0.30000000000000004\">0.3</data> h"));
  // Without hours the share is none.
  const std::string none = Page(Outline("<task effort='0'><name>nothing</name></task>"));
  EXPECT_TRUE(Has(none, "value=\"0\"></progress> <span class=\"pct\">no hours</span>"));
}

TEST(HtmlReport, HeadsThePageWithTheTopTaskAndItsTotals) {
  Outline outline(kHostile);
  outline.context.inputPath = "plans/<q>.xml";
  const std::string page = Page(outline);
  EXPECT_TRUE(Has(page, "<p class=\"source\">plans/&lt;q&gt;.xml: every task</p>\n<div class=\"totals\">"
                        "<span class=\"share\"><progress aria-label=\"completed\" max=\"100\" value=\"35.7143\">"));
  EXPECT_TRUE(Has(page, "%</span></span> <span class=\"hours\">total"));
  EXPECT_EQ(Count(page, "<header>"), 1u);
}

TEST(HtmlReport, HeadsThePageWithEveryTopTaskAndTheirSums) {
  Outline outline("<task effort='1' completed='2026-03-02T10:00:00'><name>first</name></task>"
                  "<task effort='3'><name>second &amp; last</name></task>");
  outline.allTopTasks = true;
  const std::string page = Page(outline);
  EXPECT_TRUE(Has(page, "<h1>Every top-level task</h1>"));
  EXPECT_TRUE(Has(page, "<div class=\"totals\"><span class=\"share\"><progress aria-label=\"completed\" "
                        "max=\"100\" value=\"25\">"));
  EXPECT_TRUE(Has(page, "<li class=\"row\"><span class=\"name\">first</span>"));
  EXPECT_TRUE(Has(page, "<li class=\"row\"><span class=\"name\">second &amp; last</span>"));
  EXPECT_EQ(TaskDepths(page), (std::vector<std::string>{"0", "0"}));
  // The burn-up runs against the sum of both.
  EXPECT_TRUE(Has(page, ">total 8 h</text>"));
}

TEST(HtmlReport, SaysSoWhenTheOutlineHasNoTask) {
  const std::string page = ReportOfOutline("", ReportFormat::Html, ReportContext());
  EXPECT_TRUE(Has(page, "<h1>No tasks</h1>"));
  EXPECT_TRUE(Has(page, "The outline holds no task."));
  EXPECT_FALSE(Has(page, "<svg"));
  EXPECT_EQ(TaskDepths(page), std::vector<std::string>());
}

// The values of the first chart's attribute `name` (" height=\""), in order.
std::vector<double> ValuesInFirstChart(const std::string& page, const std::string& name) {
  const size_t start = page.find("<svg");
  const std::string svg = page.substr(start, page.find("</svg>", start) - start);
  std::vector<double> values;
  for (size_t at = svg.find(name); at != std::string::npos; at = svg.find(name, at + 1))
    values.push_back(std::stod(svg.substr(at + name.size())));
  return values;
}

// The chart section comes before the tasks, as a screen reader goes.
TEST(HtmlReport, PutsTheChartBeforeTheTasks) {
  for (const Outline& outline : {Outline(kHostile), Outline(kHostile, Day(1), Day(31))}) {
    const std::string page = Page(outline);
    const size_t chart = page.find("<section class=\"chart\">");
    ASSERT_NE(chart, std::string::npos);
    EXPECT_LT(page.find("</header>"), chart);
    EXPECT_LT(chart, page.find("<section class=\"tasks\">"));
  }
}

// One point a day that has a completion, in the order of the days, adding
// up their own hours; a table of the same figures under the chart.
TEST(HtmlReport, DrawsABurnUpOfTheIndentedReport) {
  const std::string page = Page(Outline(kHostile));
  EXPECT_EQ(Count(page, "<circle"), 3u);
  EXPECT_TRUE(Has(page, "<title>2026-03-20: 1 h in 1 task; 3 h done in all</title>"));
  EXPECT_TRUE(Has(page, "<title>2026-03-25: 2 h in 1 task; 5 h done in all</title>"));
  const size_t points = page.find("points=\"");
  ASSERT_NE(points, std::string::npos);
  const std::string line = page.substr(points, page.find("\"/>", points) - points);
  EXPECT_EQ(Count(line, ","), 1u + 2 * 3 + 1) << line;
  EXPECT_TRUE(Has(page, ">total 14 h</text>"));
  EXPECT_TRUE(Has(page, ">2026-03-16</text>"));
  EXPECT_TRUE(Has(page, "5 h in 3 tasks, of 14 h in all"));
  EXPECT_TRUE(Has(page, "<tr><th scope=\"row\">2026-03-20</th><td>1</td><td>1</td>"
                        "<td>3</td></tr>"));

  const std::string undone = Page(Outline("<task><name>a</name></task>"));
  EXPECT_TRUE(Has(undone, "No task is completed yet."));
  EXPECT_FALSE(Has(undone, "<svg"));
  // A sum beyond the largest double has no place on an axis.
  const std::string huge = Page(Outline("<task effort='inf' completed='2026-03-02T10:00:00'><name>a</name></task>"));
  EXPECT_TRUE(Has(huge, "Some of the hours are too large to draw."));
  EXPECT_FALSE(Has(huge, "<svg"));
}

// However many tasks are completed, a day is one point: 5,000 completions
// over 40 days, 125 a day at different hours, in no order of time.
TEST(HtmlReport, DrawsABurnUpPointADay) {
  std::string xml = "<task effort='0'><name>many</name>";
  for (int task = 0; task < 5000; ++task) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "2026-04-%02dT%02d:%02d:00", 1 + (task * 7) % 30, (task / 30) % 24,
                  task % 60);
    if (task >= 3750) std::snprintf(stamp, sizeof stamp, "2026-05-%02dT12:00:00", 1 + task % 10);
    xml += std::string("<task effort='0.5' completed='") + stamp + "'/>";
  }
  const std::string page = Page(Outline(xml + "</task>"));
  EXPECT_EQ(Count(page, "<tr><th scope=\"row\">"), 40u);
  EXPECT_EQ(Count(page, "<tr><th scope=\"row\">2026-04-07</th><td>125</td>"), 1u);
  const size_t points = page.find("points=\"");
  ASSERT_NE(points, std::string::npos);
  const std::string line = page.substr(points, page.find("\"/>", points) - points);
  EXPECT_EQ(Count(line, ","), 1u + 2 * 40 + 1);
  EXPECT_EQ(Count(page, "<circle"), 40u);
  EXPECT_TRUE(Has(page, "5000 h in 5000 tasks"));
}

// The head's figures count every task of the tree, whatever the depth; so
// does the burn-up.
TEST(HtmlReport, CountsTheWholeTreesInTheBurnUpAtAnyDepth) {
  for (const uint32_t depth : {0u, 1u, 2u}) {
    Outline outline(kHostile);
    outline.context.depth = depth;
    const std::string page = Page(outline);
    EXPECT_TRUE(Has(page, "spent 5 h")) << depth;
    EXPECT_TRUE(Has(page, "5 h in 3 tasks, of 14 h in all")) << depth;
    EXPECT_EQ(Count(page, "<circle"), 3u) << depth;
  }
}

TEST(HtmlReport, ListsTheFlatReportsTasksWithTheirNotes) {
  const std::string page = Page(Outline(kHostile, Day(1), Day(31)));
  EXPECT_TRUE(Has(page, "<ol class=\"list\">"));
  EXPECT_EQ(Count(page, "<li class=\"task\" data-id="), 3u);
  EXPECT_EQ(TaskDepths(page), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_FALSE(Has(page, "<details class=\"task"));
  EXPECT_TRUE(Has(page, "the tasks completed after 2026-03-01 00:00 and before 2026-03-31 00:00"));

  const std::string empty = Page(Outline(kHostile, Day(1, wxDateTime::Apr)));
  EXPECT_EQ(Count(empty, "No task was completed in the period."), 2u);
  EXPECT_FALSE(Has(empty, "class=\"list\""));
}

// The weeks (or months, when the completions are more than 183 days apart)
// from the first to the last that has a completion, named as a history's
// rows are, each with its bar even when nothing was done in it, and the
// time axis spanning them alone. A bar holds the instant it starts at, not
// the one it ends at.
TEST(HtmlReport, DrawsTheHoursOfEachWeekOrMonthOfTheFlatReport) {
  const char kAtAWeeksStart[] =
      "<task><task effort='2' completed='2026-03-16T00:00:00'><name>Monday</name></task></task>";
  const char kFarApart[] =
      "<task><task effort='1' completed='2025-01-15T08:00:00'/><task effort='1' completed='2026-03-10T08:00:00'/>"
      "</task>";
  const struct {
    const char* what;
    wxDateTime start, end;
    const char* xml;
    size_t bars;
    std::vector<const char*> pieces;
  } cases[] = {
      {"weeks", Day(1), Day(31), kHostile, 3,
       {"<title>2026-W11: 2 h in 1 task</title>", "<title>2026-W12: 1 h in 1 task</title>",
        "<tr><th scope=\"row\">2026-W13</th><td>1</td>", ">2026-03-09</text>"}},
      {"one done as its week starts", Day(1, wxDateTime::Jan), Day(3, wxDateTime::Jul), kAtAWeeksStart, 1,
       {"<title>2026-W12: 4 h in 1 task</title>"}},
      {"months, the empty ones between", Day(1, wxDateTime::Jan, 2020), wxDefaultDateTime, kFarApart, 15,
       {"<title>2025-01: 2 h in 1 task</title>", "<title>2025-06: 0 h in 0 tasks</title>",
        "<title>2026-03: 2 h in 1 task</title>"}},
  };
  for (const auto& c : cases) {
    const std::string page = Page(Outline(c.xml, c.start, c.end));
    EXPECT_EQ(Count(page, "<rect"), c.bars) << c.what;
    for (const char* piece : c.pieces) EXPECT_TRUE(Has(page, piece)) << c.what << ": " << piece;
    EXPECT_FALSE(Has(page, "week of")) << c.what;
    EXPECT_FALSE(Has(page, "<circle")) << c.what;
    EXPECT_FALSE(Has(page, "class=\"goal\"")) << c.what;
    // The first bar starts where the axis does, the last ends where it ends.
    const std::vector<double> x = ValuesInFirstChart(page, "<rect x=\"");
    const std::vector<double> width = ValuesInFirstChart(page, " width=\"");
    ASSERT_FALSE(x.empty()) << c.what;
    EXPECT_DOUBLE_EQ(x.front(), 64.5) << c.what;
    EXPECT_NEAR(x.back() + width.back(), 879.5, 0.11) << c.what;
  }
  Outline inclusive(kHostile, Day(1), Day(29));
  inclusive.context.boundsInclusive = true;
  EXPECT_TRUE(Has(Page(inclusive), "the tasks completed from 2026-03-01 through 2026-03-29"));
}

// A history's rows as the tables have them: bars on an axis of their own,
// the tallest one reaching the top of it, and their running sum in a chart
// of its own, against the total in the indented report.
TEST(HtmlReport, DrawsAHistoryRowByRow) {
  Outline indented(kHostile);
  indented.context.history = HistoryUnit::Week;
  std::string page = Page(indented);
  EXPECT_EQ(Count(page, "<svg"), 2u);
  EXPECT_EQ(Count(page, "<rect"), 3u);
  EXPECT_EQ(Count(page, "<circle"), 3u);
  EXPECT_TRUE(Has(page, "<title>2026-W12: 1 h in 1 task</title>"));
  EXPECT_TRUE(Has(page, "<title>2026-W13: 2 h in 1 task; 5 h done in all</title>"));
  EXPECT_TRUE(Has(page, ">total 14 h</text>"));
  EXPECT_TRUE(Has(page, "<h2>Hours completed each week</h2>"));
  EXPECT_TRUE(Has(page, "<tr><th scope=\"row\">2026-W11</th><td>1</td><td>2</td>"
                        "<td>2</td></tr>"));
  // The plot is 268 units high.
  const std::vector<double> heights = ValuesInFirstChart(page, " height=\"");
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_GE(*std::max_element(heights.begin(), heights.end()), 134.0);

  Outline flat(kHostile, Day(1), Day(31));
  flat.context.history = HistoryUnit::Month;
  page = Page(flat);
  EXPECT_EQ(Count(page, "<rect"), 1u);
  EXPECT_TRUE(Has(page, "<title>2026-03: 5 h in 3 tasks</title>"));
  EXPECT_FALSE(Has(page, "class=\"goal\""));
  EXPECT_TRUE(Has(page, "<h2>Hours completed each month</h2>"));

  EXPECT_TRUE(Has(Page(Outline(kHostile, Day(1, wxDateTime::Apr))), "No task was completed in the period."));
  Outline none(kHostile, Day(1, wxDateTime::Apr));
  none.context.history = HistoryUnit::Week;
  EXPECT_TRUE(Has(Page(none), "No task was completed."));
}

}  // namespace
}  // namespace varnolt::report
