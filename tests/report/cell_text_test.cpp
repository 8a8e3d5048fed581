// The text that a cell holds: the runs that a workbook would read as codes
// are kept as written, and a text is cut to what a cell holds by
// characters, never inside one.
#include "cell_text.h"

#include <gtest/gtest.h>

#include <string>

namespace varnolt::report {
namespace {

TEST(CellText, RunsReadAsCodesAreKeptAsWritten) {
  const struct {
    const char* text;
    const char* cell;
  } cases[] = {
      {"plain text, =1+2", "plain text, =1+2"},
      {"_x0041_", "_x005F_x0041_"},
      {"a_x00e9_b_x00E9_", "a_x005F_x00e9_b_x005F_x00E9_"},
      {"__x0041_", "__x005F_x0041_"},
      // The code of "_" itself, written in the text, stays that text too.
      {"_x005F_", "_x005F_x005F_"},
      // Not codes: too few digits, no hex digits, a capital X, no closing "_".
      {"_x004_ _xZZZZ_ _X0041_ _x0041", "_x004_ _xZZZZ_ _X0041_ _x0041"},
      {"snake_case_name", "snake_case_name"},
      // Characters that the workbook's XML may not hold.
      {"a\xef\xbf\xbf" "b\xef\xbf\xbe", "a_xFFFF_b_xFFFE_"},
      {"\xef\xbf\xbd \xef\xbc\xa1", "\xef\xbf\xbd \xef\xbc\xa1"},
  };
  for (const auto& c : cases) EXPECT_EQ(CellText(c.text), c.cell) << c.text;
}

TEST(CellText, LongTextIsCutToWholeCharacters) {
  const std::string fits(kCellTextMax, 'a');
  const std::string smile = "\xf0\x9f\x98\x80";  // two UTF-16 units
  const struct {
    std::string text;
    std::string cell;
  } cases[] = {
      {fits, fits},
      {fits + "b", fits},
      {std::string(kCellTextMax - 1, 'a') + smile, std::string(kCellTextMax - 1, 'a')},
      {std::string(kCellTextMax - 2, 'a') + smile + "b", std::string(kCellTextMax - 2, 'a') + smile},
      // A code counts at its full length.
      {std::string(kCellTextMax - 6, 'a') + "_x0041_", std::string(kCellTextMax - 6, 'a')},
      {std::string(kCellTextMax - 7, 'a') + "_x0041_", std::string(kCellTextMax - 7, 'a') + "_x005F_"},
  };
  for (const auto& c : cases) EXPECT_EQ(CellText(c.text), c.cell) << c.text.size() << " bytes";
}

TEST(CellText, TwoByteCharactersAreCountedOnce) {
  std::string text;
  for (size_t i = 0; i < kCellTextMax + 5; ++i) text += "\xc3\xa9";
  EXPECT_EQ(CellText(text), text.substr(0, kCellTextMax * 2));
}

}  // namespace
}  // namespace varnolt::report
