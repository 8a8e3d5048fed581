/*
 * Compares the whole output of a framed block with expected text: a rule, the lines cut into
 * pieces behind an indent and a bar, and a rule again. Most cases go through one helper that opens
 * a block on a memory output, writes the lines, closes the block and then reads the text. The room
 * for text is the column count less the indent and one column for the bar, but at least one byte.
 * A table of cases cuts single lines; the tests after it cover several lines, huge indents and the
 * name.
 */
#include "framed_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_output.h"

namespace varnolt::report {

namespace {

const std::string kRule = "---------------------------";
using Lines = std::vector<std::string>;

std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The text of a whole block of the given lines.
std::string Framed(uint32_t indent, const Lines& lines, int32_t columns) {
  // Opening and closing write the two rules even when no line comes between them, so the text is
  // read only after the close.
  MemoryOutput output;
  FramedBlock block(output.writer(), indent, columns);
  for (const std::string& line : lines) block.writeLine(line);
  block.close();
  return output.text();
}

// The pieces are spelled out with indent and bar rather than computed from the width, so the test
// does not repeat the arithmetic it checks. The name becomes part of the test's name and must be
// unique and made of letters and digits.
struct Cut {
  const char* name;
  uint32_t indent;
  int32_t columns;
  std::string line;
  Lines pieces;
};

// GoogleTest finds this by the namespace of its argument and prints the name in place of the raw
// bytes of the case.
void PrintTo(const Cut& cut, std::ostream* os) { *os << cut.name; }

class LineCut : public ::testing::TestWithParam<Cut> {};

TEST_P(LineCut, CutsHardAtTheTextWidth) {
  const Cut& cut = GetParam();
  const std::string rule = std::string(cut.indent, ' ') + kRule;
  // The rule is indented like the text but stays whole at any column count, even where the text is
  // down to one byte a line.
  Lines expected{rule};
  expected.insert(expected.end(), cut.pieces.begin(), cut.pieces.end());
  expected.push_back(rule);
  EXPECT_EQ(Framed(cut.indent, {cut.line}, cut.columns), Join(expected));
}

const std::string k16(16, 'x');

// With indent 3 and 20 columns the width is 20 - 3 - 1 = 16, so 30 characters become 16 and 14. A
// line that fills its last piece exactly leaves no empty piece after it, yet an empty line still
// gets its bar. Line feeds and the bytes of a multi-byte character count as one column each.
INSTANTIATE_TEST_SUITE_P(
    FramedBlock, LineCut,
    ::testing::Values(
        Cut{"LettersAndDigits", 3, 20, "abcdefghijklmnopqrstuvwxyz0123",
            {"   |abcdefghijklmnop", "   |qrstuvwxyz0123"}},
        Cut{"ExactlyTheWidth", 3, 20, k16, {"   |" + k16}},
        Cut{"OneOverTheWidth", 3, 20, k16 + "y", {"   |" + k16, "   |y"}},
        Cut{"TwiceTheWidth", 3, 20, k16 + k16, {"   |" + k16, "   |" + k16}},
        Cut{"TwiceTheWidthAndOne", 3, 20, k16 + k16 + "y", {"   |" + k16, "   |" + k16, "   |y"}},
        Cut{"EmptyLine", 3, 20, "", {"   |"}},
        Cut{"NoIndent", 0, 5, "abcdefg", {"|abcd", "|efg"}},
        Cut{"SpacesStayWhereTheCutLeavesThem", 0, 4, "ab  cd", {"|ab ", "| cd"}},
        Cut{"LineFeedIsOneColumn", 0, 4, "ab\ncd", {"|ab\n", "|cd"}},
        Cut{"MultiByteCutByBytes", 0, 3, "\xc3\xa9t\xc3\xa9", {"|\xc3\xa9", "|t\xc3", "|\xa9"}},
        Cut{"NoRoomAtAll", 0, 1, "abc", {"|a", "|b", "|c"}},
        Cut{"ZeroColumns", 2, 0, "abc", {"  |a", "  |b", "  |c"}},
        Cut{"NegativeColumns", 0, -40, "ab", {"|a", "|b"}},
        Cut{"IndentBeyondTheColumns", 9, 5, "ab", {"         |a", "         |b"}},
        Cut{"NoRoomAndEmptyLine", 6, 3, "", {"      |"}},
        Cut{"IndentOf64", 64, 70, "abcdefg", {std::string(64, ' ') + "|abcde", std::string(64, ' ') + "|fg"}},
        Cut{"IndentOf65", 65, 70, "abcdefg", {std::string(65, ' ') + "|abcd", std::string(65, ' ') + "|efg"}}),
    [](const ::testing::TestParamInfo<Cut>& info) { return std::string(info.param.name); });

// The width is 30 - 3 - 1 = 26, so the 40 characters of the long line split into 26 and 14.
TEST(FramedBlock, FramesEveryPieceBetweenTwoRules) {
  const std::string shortLine = "twelve chars";
  const std::string longLine = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  EXPECT_EQ(Framed(3, {shortLine, longLine}, 30),
            Join({"   " + kRule, "   |twelve chars", "   |abcdefghijklmnopqrstuvwxyz", "   |0123456789ABCD",
                  "   " + kRule}));
}

TEST(FramedBlock, RuleIgnoresTheColumnCount) {
  EXPECT_EQ(Framed(3, {"abcdefghijklmnopqrstuvwxyz"}, 20),
            Join({"   " + kRule, "   |abcdefghijklmnop", "   |qrstuvwxyz", "   " + kRule}));
}

// No line at all leaves nothing between the rules, unlike one empty line, which gives a lone bar.
TEST(FramedBlock, EmptyInputGivesTheTwoRules) { EXPECT_EQ(Framed(0, {}, 75), Join({kRule, kRule})); }

TEST(FramedBlock, KeepsEmptyLinesInTheirPlace) {
  EXPECT_EQ(Framed(1, {"", "a", ""}, 75), Join({" " + kRule, " |", " |a", " |", " " + kRule}));
}

// An indent wider than the writer's buffer still comes out whole.
TEST(FramedBlock, IndentOfAMillionSpaces) {
  const std::string indent(1000000, ' ');
  EXPECT_EQ(Framed(1000000, {"ab"}, 5), Join({indent + kRule, indent + "|a", indent + "|b", indent + kRule}));
}

// The name's carriage returns are shown as hyphens in every piece, and in
// the pieces of a line longer than the writer's buffer too.
TEST(FramedBlock, NameShowsCarriageReturnsAsHyphensAcrossTheCut) {
  // The line written after the name holds a carriage return as well, to show that only the name
  // has them replaced.
  const auto named = [](uint32_t indent, std::string_view name, int32_t columns) {
    MemoryOutput output;
    FramedBlock block(output.writer(), indent, columns);
    block.writeName(name);
    block.writeLine("a\rb");
    block.close();
    return output.text();
  };
  // The width is 6 - 2 - 1 = 3. Each carriage return becomes one hyphen, and two in a row stay
  // two, so the nine bytes of the name fill three pieces exactly.
  EXPECT_EQ(named(2, "ab\rcd\r\ref", 6), Join({"  " + kRule, "  |ab-", "  |cd-", "  |-ef", "  |a\rb", "  " + kRule}));
  const std::string indent(1000000, ' ');
  EXPECT_EQ(named(1000000, "\rx\r", 5),
            Join({indent + kRule, indent + "|-", indent + "|x", indent + "|-", indent + "|a", indent + "|\r",
                  indent + "|b", indent + kRule}));
}

}  // namespace

}  // namespace varnolt::report
