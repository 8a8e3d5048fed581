// Figures against the text of an output stream with its default settings.
#include "figure_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace varnolt::report {

namespace {

// WriteFigure's return value marks where the text ends, so the string is built without relying on
// a terminating null. The buffer is exactly kFigureTextMax long, so that constant has to cover the
// longest text of all the figures tried below.
std::string FigureText(double figure) {
  char text[kFigureTextMax];
  return std::string(text, WriteFigure(figure, text));
}

// The reference text. A new stream for each figure keeps the defaults, six significant digits and
// neither fixed nor scientific, so no setting carries over from one call to the next.
std::string StreamText(double figure) {
  std::ostringstream stream;
  stream << figure;
  return stream.str();
}

TEST(WriteFigure, IsTheStreamTextAtTheEdges) {
  // Six digits decide both the rounding and the form. 999999.4 stays 999999, while 999999.5 rounds
  // up to a seventh place and turns into 1e+06; at the small end 0.0001 is still fixed and 1e-5
  // becomes 1e-05. Halves such as 100000.5 are exact in binary, so they are true ties at the sixth
  // digit.
  const double edges[] = {0,
                          -0.0,
                          1,
                          5,
                          2.5,
                          0.25,
                          -3.5,
                          200.0 / 3.0,
                          1e-5,
                          0.0001,
                          0.00001234,
                          2.5e-5,
                          123456,
                          1234567,
                          999999.4,
                          999999.5,
                          1e6,
                          123456789,
                          1e15,
                          1e16,
                          0.1 + 0.2,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::denorm_min(),
                          4.9406564584124654e-320,
                          100000.5,
                          100001.5,
                          123456.5,
                          999999.75,
                          99999.96875,
                          0.0009765625,
                          0.00048828125,
                          -0.5,
                          12.5,
                          1234.5625,
                          // Around the ends of the fixed form and of six digits.
                          9.9999949999e-5,
                          9.999995e-5,
                          0.00009999995,
                          std::nextafter(1e-4, 0.0),
                          std::nextafter(1e-4, 1.0),
                          99999.95,
                          99999.5,
                          100000,
                          -100000,
                          std::nextafter(999999.5, 0.0),
                          std::nextafter(999999.5, 1e7),
                          999999.4999,
                          // Near a tie at the sixth digit, which only the exact value decides.
                          0.1234565,
                          1.2345650000000001,
                          2.675,
                          0.1,
                          1.0 / 3.0,
                          2.0 / 3.0,
                          41.5 / 97.0 * 100.0};
  for (const double figure : edges) EXPECT_EQ(FigureText(figure), StreamText(figure)) << figure;
}

TEST(WriteFigure, KeepsTheTextsOfValuesThatAreNotFinite) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FigureText(nan), "nan");
  // These texts are literals because a stream may write the sign of a NaN, depending on the
  // library. Here a NaN loses its sign, while infinity and zero keep theirs.
  EXPECT_EQ(FigureText(std::copysign(nan, -1.0)), "nan");
  EXPECT_EQ(FigureText(inf), "inf");
  EXPECT_EQ(FigureText(-inf), "-inf");
  EXPECT_EQ(FigureText(-0.0), "-0");
}

// Random bit patterns cover every exponent, subnormals included, evenly.
TEST(WriteFigure, IsTheStreamTextForAMillionRandomDoubles) {
  // The fixed seed gives the same patterns on every run, so a mismatch can be reproduced.
  std::mt19937_64 bits(20261222);
  // Failures here do not end the test; the count stops the loop after ten, so a broken writer does
  // not flood the log.
  int mismatches = 0;
  for (int i = 0; i < 1000000 && mismatches < 10; ++i) {
    const uint64_t pattern = bits();
    double figure;
    std::memcpy(&figure, &pattern, sizeof figure);
    // An exponent of all ones is an infinity or a NaN, about one pattern in 2048; the test above
    // covers those.
    if (!std::isfinite(figure)) continue;
    const std::string ours = FigureText(figure);
    const std::string stream = StreamText(figure);
    if (ours != stream) {
      // The bits identify the double, which six digits cannot do.
      ADD_FAILURE() << "bits " << std::hex << pattern << ": " << ours << " against " << stream;
      ++mismatches;
    }
  }
}

// Figures of few digits, as hours and shares mostly are: whole numbers,
// halves and quarters, and short decimals at every scale.
TEST(WriteFigure, IsTheStreamTextForAMillionShortFigures) {
  std::mt19937_64 random(20261223);
  int mismatches = 0;
  for (int i = 0; i < 1000000 && mismatches < 10; ++i) {
    // The cast to a signed type comes before the subtraction, which would otherwise wrap around in
    // unsigned arithmetic. The range is -10000000 to 10000000, so many values have more than six
    // digits and must be rounded.
    const double whole = static_cast<double>(static_cast<int64_t>(random() % 20000001) - 10000000);
    const int scale = static_cast<int>(random() % 40) - 20;
    // Even rounds scale by a power of ten, odd ones by a power of two, which is exact. With whole
    // 5 and scale -2 that is 0.05 or 1.25.
    const double figure = i % 2 == 0 ? whole * std::pow(10.0, scale) : std::ldexp(whole, scale);
    const std::string ours = FigureText(figure);
    const std::string stream = StreamText(figure);
    if (ours != stream) {
      ADD_FAILURE() << figure << ": " << ours << " against " << stream;
      ++mismatches;
    }
  }
}

// Every scale of the fixed form, from 1e-5 to 2e6, evenly in the exponent:
// shares and hours that are no short decimal.
TEST(WriteFigure, IsTheStreamTextForAMillionFiguresOfTheFixedForm) {
  std::mt19937_64 random(20261224);
  // 10 to the 6.3 is about 2e6, so the range runs past both ends of the fixed form, 0.0001 and
  // 1e6, and takes in some exponent texts too.
  std::uniform_real_distribution<double> exponent(-5.0, 6.3);
  int mismatches = 0;
  for (int i = 0; i < 1000000 && mismatches < 10; ++i) {
    const double magnitude = std::pow(10.0, exponent(random));
    const double figure = i % 4 == 0 ? -magnitude : magnitude;
    const std::string ours = FigureText(figure);
    const std::string stream = StreamText(figure);
    if (ours != stream) {
      ADD_FAILURE() << figure << ": " << ours << " against " << stream;
      ++mismatches;
    }
  }
}

// Completed shares as the report computes them, from hours in quarters.
TEST(WriteFigure, IsTheStreamTextForCompletedShares) {
  std::mt19937_64 random(20261225);
  int mismatches = 0;
  for (int i = 0; i < 1000000 && mismatches < 10; ++i) {
    // Adding 1 keeps the total at 0.25 or more, so the division never meets a zero. Quarters are
    // exact in a double, which leaves only the division and the multiplication to round.
    const double total = static_cast<double>(1 + random() % 400000) * 0.25;
    const double spent = static_cast<double>(random() % 400000) * 0.25;
    // The hours spent may exceed the total, so shares above 100 occur as well. 41.5 of 97 gives
    // 42.7835, and 99999.75 of 0.25 gives 3.99999e+07.
    const double figure = spent / total * 100.0;
    const std::string ours = FigureText(figure);
    const std::string stream = StreamText(figure);
    if (ours != stream) {
      ADD_FAILURE() << spent << " of " << total << ": " << ours << " against " << stream;
      ++mismatches;
    }
  }
}

}  // namespace

}  // namespace varnolt::report
