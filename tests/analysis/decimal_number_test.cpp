// Effort and importance figures read exactly as atof reads them.
#include "decimal_number.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace varnolt::analysis {

namespace {

// Takes the expected value from atof at run time, so no table of results is kept. Comparing bytes
// also lets a not-a-number result match, which == never would.
void ExpectAsAtof(const std::string& text) {
  const double ours = ReadDecimal(text.c_str());
  const double expected = std::atof(text.c_str());
  // Bit for bit, so that the sign of a zero counts too.
  EXPECT_EQ(std::memcmp(&ours, &expected, sizeof ours), 0) << "'" << text << "': " << ours << " against " << expected;
}

// Covers texts cut short by a stray character, such as 2.5h and 2.5e, which both read as 2.5,
// hexadecimal forms, and long digit strings: 9007199254740993 is 2^53 + 1, which a double cannot
// hold, so it has to be rounded.
TEST(ReadDecimal, AsAtofReadsIt) {
  const char* const texts[] = {"0",      "1",         "1.5",        "0.500000",  "-1",         "-0",
                               "+2.25",  "-0.0",      ".5",         "5.",        "-.5",        ".",
                               "-",      "+",         "",           "abc",       " 2.5",       "\t\n-3",
                               "2.5h",   "1e3",       "1E-3",       "2.5e",      "0x1p4",      "0X10",
                               "inf",    "-nan",      "1.2.3",      "--1",       "+-1",        "123456789012345",
                               "1234567890123456", "0.000000000000001", "0.0000000000000001", "999999999999999.",
                               "9007199254740993", "0.1",  "0.3",   "1.0000000000000002", "00000000000000000001"};
  for (const char* text : texts) ExpectAsAtof(text);
}

// Random digits, signs, points, lengths and tails.
TEST(ReadDecimal, AsAtofReadsRandomTexts) {
  std::mt19937 random(20261222);
  auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  // The three zero characters stand for no tail, which gives 3 texts in 10 a plain end.
  const char tails[] = "\0\0\0 h;e-x.";
  for (int i = 0; i < 200000; ++i) {
    std::string text = draw(0, 3) == 0 ? (draw(0, 1) ? "-" : "+") : "";
    // May add no digits at all, so a lone sign, a lone point and the empty text occur too; without
    // a point the two runs join into up to 22 digits.
    for (int n = draw(0, 10); n > 0; --n) text += static_cast<char>('0' + draw(0, 9));
    if (draw(0, 2) > 0) text += '.';
    for (int n = draw(0, 12); n > 0; --n) text += static_cast<char>('0' + draw(0, 9));
    // sizeof counts the literal's own terminator, so the last index drawn is 9, the final point.
    const char tail = tails[draw(0, sizeof tails - 2)];
    if (tail != '\0') text += tail;
    ExpectAsAtof(text);
  }
}

}  // namespace

}  // namespace varnolt::analysis
