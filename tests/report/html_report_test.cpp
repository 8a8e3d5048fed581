// The HTML page in process: what a hostile outline's names and notes turn
// into, the shape of the tree, the head, and what the chart draws.
#include "html_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/subtree_hours.h"
#include "report/outline_walk.h"
#include "memory_output.h"
#include "report_of.h"
#include "xml/parser.h"

namespace varnolt::report {
namespace {

using analysis::HistoryRow;
using analysis::HistoryUnit;
using analysis::OutlineEntry;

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

// The page with a history, through the writer itself. Every completion of
// the trees it is given falls inside their period, if they have one.
std::string PageWithHistory(const Outline& outline, const std::vector<HistoryRow>& history) {
  MemoryOutput output;
  HtmlReport report(output.writer(), outline.context);
  analysis::ReportedOutline reported = ReadOutline(OutlineOf(outline.tasks), outline.context, outline.allTopTasks);
  report.begin(reported.tops());
  while (reported.topsToCome()) {
    for (const OutlineEntry& entry : reported.takeTop()) {
      if (!outline.context.flat || entry.figures.completedOn.IsValid())
        report.writeTask({xml::XmlElementView(entry.task), entry.level, entry.figures});
    }
  }
  report.finish(reported.tops(), history);
  return output.text();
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
           // The chart's titles carry the names as well.
           "<title>&quot;&gt;&lt;img src=x onerror=alert(1)&gt;: 2 h, completed 2026-03-10 09:30; 2 h done in all"
           "</title>",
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
           "importance <data value=\"2.5\">2.5</data>",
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
  EXPECT_EQ(Count(page, "\"><summary"), 1u);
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

TEST(HtmlReport, GivesEachTaskItsFiguresAsText) {
  const std::string page = Page(Outline(kHostile));
  // The root: 4 h of its own and 10 below it, 5 of them done.
  EXPECT_TRUE(Has(page,
                  "<progress max=\"100\" value=\"35.7143\"></progress> <span class=\"pct\"><data "
                  "value=\"35.714285714285715\">35.7143</data>%</span></span><span class=\"figures\"><span "
                  "class=\"hours\">total <data value=\"14\">14</data> h, spent <data value=\"5\">5</data> h, "
                  "remaining <data value=\"9\">9</data> h</span> "
                  "\xc2\xb7 own <data value=\"4\">4</data> h \xc2\xb7 importance <data value=\"1\">1</data></span>"));
  EXPECT_TRUE(Has(page, "\xc2\xb7 completed <time datetime=\"2026-03-25T18:45:10+00:00\">2026-03-25 18:45</time>"));
  // A figure that needs all 17 digits keeps them in its value.
  const std::string exact = Page(Outline("<task effort='0.1'><name>a</name><task effort='0.05'/></task>"));
  EXPECT_TRUE(Has(exact, "total <data value=\"0.30000000000000004\">0.3</data> h"));
  // Without hours the share is none.
  const std::string none = Page(Outline("<task effort='0'><name>nothing</name></task>"));
  EXPECT_TRUE(Has(none, "<progress max=\"100\" value=\"0\"></progress> <span class=\"pct\">no hours</span>"));
}

TEST(HtmlReport, HeadsThePageWithTheTopTaskAndItsTotals) {
  Outline outline(kHostile);
  outline.context.inputPath = "plans/<q>.xml";
  const std::string page = Page(outline);
  EXPECT_TRUE(Has(page, "<p class=\"source\">plans/&lt;q&gt;.xml: every task</p>\n<div class=\"totals\">"
                        "<span class=\"share\"><progress max=\"100\" value=\"35.7143\">"));
  EXPECT_EQ(Count(page, "<header>"), 1u);
}

TEST(HtmlReport, HeadsThePageWithEveryTopTaskAndTheirSums) {
  Outline outline("<task effort='1' completed='2026-03-02T10:00:00'><name>first</name></task>"
                  "<task effort='3'><name>second &amp; last</name></task>");
  outline.allTopTasks = true;
  const std::string page = Page(outline);
  EXPECT_TRUE(Has(page, "<h1>Every top-level task</h1>"));
  EXPECT_TRUE(Has(page, "<div class=\"totals\"><span class=\"share\"><progress max=\"100\" value=\"25\">"));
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

// One point a completed task, in the order of their completion, adding up
// their own hours.
TEST(HtmlReport, DrawsABurnUpOfTheIndentedReport) {
  const std::string page = Page(Outline(kHostile));
  EXPECT_EQ(Count(page, "<circle"), 3u);
  EXPECT_TRUE(Has(page, "<title>: 1 h, completed 2026-03-20 00:00; 3 h done in all</title>"));
  EXPECT_TRUE(Has(page, "<title>Late: 2 h, completed 2026-03-25 18:45; 5 h done in all</title>"));
  const size_t points = page.find("points=\"");
  ASSERT_NE(points, std::string::npos);
  const std::string line = page.substr(points, page.find("\"/>", points) - points);
  EXPECT_EQ(Count(line, ","), 1u + 2 * 3 + 1) << line;
  EXPECT_TRUE(Has(page, ">total 14 h</text>"));
  EXPECT_TRUE(Has(page, ">2026-03-16</text>"));
  EXPECT_TRUE(Has(page, "5 h in 3 tasks, of 14 h in all"));

  const std::string undone = Page(Outline("<task><name>a</name></task>"));
  EXPECT_TRUE(Has(undone, "No task is completed yet."));
  EXPECT_FALSE(Has(undone, "<svg"));
  // A sum beyond the largest double has no place on an axis.
  const std::string huge = Page(Outline("<task effort='inf' completed='2026-03-02T10:00:00'><name>a</name></task>"));
  EXPECT_TRUE(Has(huge, "Some of the hours are too large to draw."));
  EXPECT_FALSE(Has(huge, "<svg"));
}

TEST(HtmlReport, ListsTheFlatReportsTasksWithTheirNotes) {
  const std::string page = Page(Outline(kHostile, Day(1), Day(31)));
  EXPECT_TRUE(Has(page, "<ol class=\"list\">"));
  EXPECT_EQ(Count(page, "<li class=\"task\" data-id="), 3u);
  EXPECT_EQ(TaskDepths(page), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_FALSE(Has(page, "<details"));
  EXPECT_TRUE(Has(page, "the tasks completed after 2026-03-01 00:00 and before 2026-03-31 00:00"));

  const std::string empty = Page(Outline(kHostile, Day(1, wxDateTime::Apr)));
  EXPECT_EQ(Count(empty, "No task was completed in the period."), 2u);
  EXPECT_FALSE(Has(empty, "class=\"list\""));
}

// The weeks of the period run from the Monday of its first day's week; a
// period of more than 183 days has months, of more than ten years years,
// each with its bar even when nothing was done in it. A bar holds the
// instant it starts at, not the one it ends at.
TEST(HtmlReport, DrawsTheHoursOfEachWeekOrMonthOfTheFlatReport) {
  const char kAtAWeeksStart[] =
      "<task><task effort='2' completed='2026-03-16T00:00:00'><name>Monday</name></task></task>";
  const struct {
    const char* what;
    wxDateTime start, end;
    bool inclusive;
    size_t bars;
    const char* piece;
    const char* xml = kHostile;
  } cases[] = {
      {"weeks", Day(1), Day(31), false, 6, "<title>week of 2026-02-23: 0 h in 0 tasks</title>"},
      {"weeks to the end of an inclusive last day", Day(1), Day(29), true, 5,
       "<title>week of 2026-03-23: 2 h in 1 task</title>"},
      {"weeks from the first completion", wxDefaultDateTime, Day(1, wxDateTime::Apr), false, 4,
       "<title>week of 2026-03-09: 2 h in 1 task</title>"},
      {"weeks for 183 days, one done as its week starts", Day(1, wxDateTime::Jan), Day(3, wxDateTime::Jul), false, 27,
       "<title>week of 2026-03-16: 4 h in 1 task</title>", kAtAWeeksStart},
      {"months", Day(1, wxDateTime::Jan, 2025), Day(31, wxDateTime::Dec, 2026), false, 24,
       "<title>2026-03: 5 h in 3 tasks</title>"},
      {"years", Day(1, wxDateTime::Jan, 1990), wxDefaultDateTime, false, 37, "<title>2026: 5 h in 3 tasks</title>"},
  };
  for (const auto& c : cases) {
    Outline outline(c.xml, c.start, c.end);
    outline.context.boundsInclusive = c.inclusive;
    const std::string page = Page(outline);
    EXPECT_EQ(Count(page, "<rect"), c.bars) << c.what;
    EXPECT_TRUE(Has(page, c.piece)) << c.what;
    EXPECT_FALSE(Has(page, "<circle")) << c.what;
    EXPECT_FALSE(Has(page, "class=\"goal\"")) << c.what;
  }
  Outline inclusive(kHostile, Day(1), Day(29));
  inclusive.context.boundsInclusive = true;
  EXPECT_TRUE(Has(Page(inclusive), "the tasks completed from 2026-03-01 through 2026-03-29"));
}

TEST(HtmlReport, DrawsAHistoryRowByRow) {
  const std::vector<HistoryRow> rows = {
      {"2026-W11", Day(9), 1, 2, 2},
      {"2026-W12", Day(16), 1, 1, 3},
      {"2026-W13", Day(23), 1, 2, 5},
  };
  Outline indented(kHostile);
  indented.context.history = HistoryUnit::Week;
  std::string page = PageWithHistory(indented, rows);
  EXPECT_EQ(Count(page, "<rect"), 3u);
  EXPECT_EQ(Count(page, "<circle"), 3u);
  EXPECT_TRUE(Has(page, "<title>2026-W12: 1 h in 1 task</title>"));
  EXPECT_TRUE(Has(page, "<title>2026-W13: 5 h done in all</title>"));
  EXPECT_TRUE(Has(page, ">total 14 h</text>"));
  EXPECT_TRUE(Has(page, "<h2>Hours completed each week</h2>"));

  Outline flat(kHostile, Day(1), Day(31));
  flat.context.history = HistoryUnit::Month;
  page = PageWithHistory(flat, {{"2026-03", Day(1), 3, 5, 5}});
  EXPECT_EQ(Count(page, "<rect"), 1u);
  EXPECT_TRUE(Has(page, "<title>2026-03: 5 h in 3 tasks</title>"));
  EXPECT_FALSE(Has(page, "class=\"goal\""));
  EXPECT_TRUE(Has(page, "<h2>Hours completed each month</h2>"));

  EXPECT_TRUE(Has(PageWithHistory(flat, {}), "No task was completed."));
}

}  // namespace
}  // namespace varnolt::report
