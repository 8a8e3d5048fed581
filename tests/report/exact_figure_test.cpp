// Figures written exactly: the shortest text that reads back to the same
// double.
#include "exact_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace varnolt::report {
namespace {

std::string ExactText(double figure) {
  char text[kExactFigureTextMax];
  return std::string(text, WriteExactFigure(figure, text));
}

// The digits of the mantissa from its first to its last that is not 0.
int SignificantDigits(const std::string& text) {
  std::string digits;
  for (const char c : text.substr(0, text.find('e'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

TEST(WriteExactFigure, KnownTexts) {
  const struct {
    double figure;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {12, "12"},
      {41.5, "41.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},                 // 17 significant digits
      {100.0 / 3.0, "33.333333333333336"},                // a share the text report rounds to 33.3333
      {-2.2250738585072014e-308, "-2.2250738585072014e-308"},  // the longest text
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {1e21, "1e+21"},
      {123456789012345680.0, "123456789012345680"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExactText(c.figure), c.text);
}

// The text reads back to the very bits of the figure. Unless it is a whole
// number written out, which takes fewer characters than the exponent form,
// it has no digit to spare: one digit fewer never reads back.
TEST(WriteExactFigure, ReadsBackToTheSameDouble) {
  std::mt19937_64 random(17);
  for (int round = 0; round < 100000; ++round) {
    uint64_t bits = random();
    double figure = 0;
    std::memcpy(&figure, &bits, sizeof figure);
    if (!std::isfinite(figure)) continue;
    const std::string text = ExactText(figure);
    ASSERT_LE(text.size(), kExactFigureTextMax);
    const double back = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(std::memcmp(&back, &figure, sizeof back), 0) << text;
    const int digits = SignificantDigits(text);
    if (digits < 2 || text.find_first_of(".e") == std::string::npos) continue;
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.*e", digits - 2, figure);
    ASSERT_NE(std::strtod(shorter, nullptr), figure) << text << " is longer than " << shorter;
  }
}

}  // namespace
}  // namespace varnolt::report
