// The text table of hours by project: names cut at a character's edge as
// the document's encoding counts characters, and bands of the columns that
// fit, each with the name column again.
#include "summary_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/calendar_day.h"
#include "memory_output.h"
#include "report_of.h"

namespace varnolt::report {
namespace {

// The lines of a text, without the last line end.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', at)) {
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string TableText(const std::string& tasks, TextEncoding encoding, int32_t columns,
                      analysis::HistoryUnit unit = analysis::HistoryUnit::None) {
  const xml::XmlElement outline = OutlineOf(tasks);
  analysis::ReportedOutline reported(outline, analysis::TaskFilter{wxDefaultDateTime, wxDefaultDateTime, false, 0},
                                     false, unit, 1, {}, analysis::SummaryRequest{1, analysis::TaskFilter{}, unit});
  MemoryOutput output;
  WriteSummaryText(reported.takeSummary(), encoding, columns, output.writer());
  return output.text();
}

size_t Utf8Characters(const std::string& text) {
  size_t count = 0;
  for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// Thirty two-byte characters, a name that has to be cut at 40 columns.
const std::string kLongName = [] {
  std::string name;
  for (int i = 0; i < 30; ++i) name += "\xc3\xa9";
  return name;
}();

TEST(SummaryText, CutsNamesAtTheCharactersOfTheEncoding) {
  const std::string tasks = "<task effort='1' completed='2026-03-02T10:00:00'><name>" + kLongName + "</name></task>";
  const struct {
    TextEncoding encoding;
    size_t (*width)(const std::string&);
  } cases[] = {
      {TextEncoding::Utf8, Utf8Characters},
      {TextEncoding::Windows1252, [](const std::string& line) { return line.size(); }},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(static_cast<int>(one.encoding));
    const std::vector<std::string> lines = LinesOf(TableText(tasks, one.encoding, 40));
    ASSERT_GE(lines.size(), 3u);
    // Every line of a band is as wide as its heading line, as the
    // encoding counts: the names are cut and padded alike.
    for (const std::string& line : lines) {
      if (line.empty()) continue;
      EXPECT_LE(one.width(line), 40u) << line;
    }
    const std::string& row = lines[1];
    if (one.encoding == TextEncoding::Utf8) {
      // Whole characters only: the cut keeps an even count of bytes.
      const size_t nameBytes = row.find(' ');
      ASSERT_NE(nameBytes, std::string::npos);
      EXPECT_EQ(nameBytes % 2, 0u) << row;
      EXPECT_EQ(kLongName.compare(0, nameBytes, row, 0, nameBytes), 0);
      EXPECT_EQ(Utf8Characters(lines[0]), Utf8Characters(row));
    } else {
      EXPECT_EQ(lines[0].size(), row.size());
    }
  }
}

// A width that takes one column beside the names: a band a column, in
// order, each with the names and the sums' row.
TEST(SummaryText, BandsOfOneColumnRepeatTheNames) {
  const std::string tasks =
      "<task><name>Top</name><task effort='1' completed='2026-03-02T10:00:00'><name>First</name></task>"
      "<task effort='2'><name>Second</name></task></task>";
  const std::string text = TableText(tasks, TextEncoding::Utf8, 21);
  const std::vector<std::string> lines = LinesOf(text);
  const std::vector<std::string> headings = {"Done", "Tasks", "Total", "Remaining", "Completed"};
  // Each band: a heading line, the top, two rows and the sums, then a blank line.
  ASSERT_EQ(lines.size(), headings.size() * 6 - 1) << text;
  for (size_t band = 0; band < headings.size(); ++band) {
    const size_t first = band * 6;
    EXPECT_EQ(lines[first].rfind("Task", 0), 0u);
    EXPECT_EQ(lines[first].substr(lines[first].size() - headings[band].size()), headings[band]);
    EXPECT_EQ(lines[first + 1].rfind("Top", 0), 0u);
    EXPECT_EQ(lines[first + 2].rfind("   First", 0), 0u);
    EXPECT_EQ(lines[first + 3].rfind("   Second", 0), 0u);
    EXPECT_EQ(lines[first + 4].rfind("Sum", 0), 0u);
    if (band + 1 < headings.size()) {
      EXPECT_EQ(lines[first + 5], "");
    }
  }
  // Done: 2 h in First; total of Second 4 h; the top's share 2 of 8 h.
  EXPECT_EQ(lines[2].substr(lines[2].size() - 1), "2");
  EXPECT_EQ(lines[6 * 2 + 3].substr(lines[6 * 2 + 3].size() - 1), "4");
  EXPECT_EQ(lines[6 * 4 + 1].substr(lines[6 * 4 + 1].size() - 3), "25%");
}

// The forecasts of the rows below the table, as of 9999-12-01 with four
// pace weeks: a row whose 100 h at 2 h a week run past the last carried
// day, with a name that has to be cut, and a row with nothing remaining.
std::string ForecastLines(int32_t columns) {
  const std::string tasks =
      "<task effort='0'><name>Top</name><task effort='0'><name>" + kLongName + "</name>"
      "<task effort='1' completed='9999-11-16T10:00:00'><name>done</name></task>"
      "<task effort='50'><name>open</name></task></task>"
      "<task effort='1' completed='9999-11-20T10:00:00'><name>Finished</name></task></task>";
  const xml::XmlElement outline = OutlineOf(tasks);
  analysis::ReportedOutline reported(outline, analysis::TaskFilter{wxDefaultDateTime, wxDefaultDateTime, false, 0},
                                     false, analysis::HistoryUnit::None, 1, {},
                                     analysis::SummaryRequest{1, analysis::TaskFilter{}, analysis::HistoryUnit::None},
                                     analysis::ForecastRequest{analysis::DayNumberOf({9999, 12, 1}), 4});
  MemoryOutput output;
  WriteRowForecasts(reported.takeSummary(), TextEncoding::Utf8, columns, output.writer());
  return output.text();
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(SummaryText, RowForecastsNameEachRowBesideItsDaysOrAboveThem) {
  const std::string beyond = "not done by 9999-12-31  not done by 9999-12-31  not done by 9999-12-31";
  std::string cutName;
  for (int i = 0; i < 18; ++i) cutName += "\xc3\xa9";
  const struct {
    int32_t columns;
    std::vector<std::string> starts;  // of the lines after the blank one
  } cases[] = {
      // The days take 72 columns: a name has the whole of its 30 characters,
      {120, {"Forecast by task", kLongName + "  not done", "Finished  "}},
      // or the 18 that are left, cut between two characters,
      {90, {"Forecast by task  ", cutName + "  not done", "Finished"}},
      // or, fewer than 12 left, a line of its own above its days.
      {80, {"Forecast by task", "   50 %", kLongName, "   not done", "Finished", "   nothing remaining"}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.columns);
    const std::string text = ForecastLines(one.columns);
    const std::vector<std::string> lines = LinesOf(text);
    ASSERT_EQ(lines.size(), one.starts.size() + 1) << text;
    EXPECT_EQ(lines[0], "");
    for (size_t line = 0; line < one.starts.size(); ++line) {
      EXPECT_EQ(lines[line + 1].rfind(one.starts[line], 0), 0u) << lines[line + 1];
      EXPECT_LE(Utf8Characters(lines[line + 1]), static_cast<size_t>(one.columns)) << lines[line + 1];
    }
    const bool sideBySide = one.starts.size() == 3;
    EXPECT_TRUE(EndsWith(lines[sideBySide ? 2 : 4], beyond)) << text;
    EXPECT_TRUE(EndsWith(lines.back(), "nothing remaining")) << text;
  }
}

}  // namespace
}  // namespace varnolt::report
