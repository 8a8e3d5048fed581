// The text table of hours by project: names cut at a character's edge as
// the document's encoding counts characters, and bands of the columns that
// fit, each with the name column again.
#include "summary_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace varnolt::report
