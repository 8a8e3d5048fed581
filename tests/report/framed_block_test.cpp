#include "report/framed_block.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kRule = "---------------------------";

struct Cut {
  const char* name;
  uint32_t indent;
  int32_t columns;
  std::string line;
  LineList pieces;
};

void PrintTo(const Cut& cut, std::ostream* os) { *os << cut.name; }

class WrapLineCut : public ::testing::TestWithParam<Cut> {};

TEST_P(WrapLineCut, CutsHardAtTheTextWidth) {
  const Cut& cut = GetParam();
  const FramedBlock block(cut.indent, {}, cut.columns);
  EXPECT_EQ(block.WrapLine(cut.line), cut.pieces);
}

const std::string k16(16, 'x');

INSTANTIATE_TEST_SUITE_P(
    FramedBlock, WrapLineCut,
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
        Cut{"NoRoomAndEmptyLine", 6, 3, "", {"      |"}}),
    [](const ::testing::TestParamInfo<Cut>& info) { return std::string(info.param.name); });

TEST(FramedBlock, FramesEveryPieceBetweenTwoRules) {
  const std::string shortLine = "twelve chars";
  const std::string longLine = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  const FramedBlock block(3, {shortLine, longLine}, 30);
  const LineList expected{"   " + kRule, "   |twelve chars", "   |abcdefghijklmnopqrstuvwxyz",
                          "   |0123456789ABCD", "   " + kRule};
  EXPECT_EQ(block.lines, expected);
}

TEST(FramedBlock, RuleIgnoresTheColumnCount) {
  const FramedBlock block(3, {"abcdefghijklmnopqrstuvwxyz"}, 20);
  ASSERT_EQ(block.lines.size(), 4u);
  EXPECT_EQ(block.lines.front(), "   " + kRule);
  EXPECT_EQ(block.lines.back(), "   " + kRule);
  EXPECT_EQ(block.lines[1].size(), 20u);
}

TEST(FramedBlock, EmptyInputGivesTheTwoRules) {
  const FramedBlock block(0, {}, 75);
  EXPECT_EQ(block.lines, (LineList{kRule, kRule}));
}

TEST(FramedBlock, KeepsEmptyLinesInTheirPlace) {
  const FramedBlock block(1, {"", "a", ""}, 75);
  EXPECT_EQ(block.lines, (LineList{" " + kRule, " |", " |a", " |", " " + kRule}));
}

}  // namespace
