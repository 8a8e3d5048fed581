#include "figure_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace varnolt::report {

namespace {

constexpr int kPrecision = 6;
constexpr double kLeastSixDigits = 100000;
constexpr double kPastSixDigits = 1000000;
// Below this a figure rounds to 9.90000e-05 at most and is written with an
// exponent; from there on the scaled figure holds the answer.
constexpr double kLeastFixed = 9.9e-5;
// The powers of ten that scale a figure of decimal exponent 5 down to -5
// into six whole digits; each one is exact as a double.
constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
constexpr int kLargestScale = 10;
// A scaled figure is one multiplication off its exact value, by half a unit
// in its last place: under 2^-33 below a million. A fraction this close to
// one half may lie on the other side of it, and the library decides.
constexpr double kTieMargin = 1e-7;

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* Copy(const char* text, size_t length, char* out) {
  std::memcpy(out, text, length);
  return out + length;
}

// The six digits of a whole number below a million, zeros in front, at `text`.
void WriteSixDigits(uint32_t value, char* text) {
  std::memcpy(text, kTwoDigits + 2 * (value / 10000), 2);
  std::memcpy(text + 2, kTwoDigits + 2 * (value / 100 % 100), 2);
  std::memcpy(text + 4, kTwoDigits + 2 * (value % 100), 2);
}

// Whole and half hours below 100000, as most figures are: six significant
// digits at most, which the general form writes as they are. False for any
// other figure.
bool WriteHalves(double figure, char*& out) {
  const double twice = std::fabs(figure) * 2;
  if (!(twice < 2 * kLeastSixDigits)) return false;
  const auto halves = static_cast<uint32_t>(twice);
  if (halves != twice) return false;
  const uint32_t whole = halves >> 1;
  char text[24] = {};
  char* end = text;
  if (std::signbit(figure)) *end++ = '-';
  if (whole < 100) {
    // The most common by far, and two digits of the table.
    const int length = whole < 10 ? 1 : 2;
    std::memcpy(end, kTwoDigits + 2 * whole + 2 - length, 2);
    end += length;
  } else {
    char digits[16] = {};
    WriteSixDigits(whole, digits);
    const int length = whole < 1000 ? 3 : whole < 10000 ? 4 : 5;
    std::memcpy(end, digits + kPrecision - length, 8);
    end += length;
  }
  std::memcpy(end, ".5", 2);
  end += (halves & 1) * 2;
  std::memcpy(out, text, kFigureTextMax);
  out += end - text;
  return true;
}

// The decimal exponent of a positive figure from its binary one, floor(e *
// log10(2)), which is the exponent or one less: 78913 / 2^18 is log10(2)
// to seven places, exact enough for the exponents of the fixed form.
int EstimateDecimalExponent(double magnitude) {
  uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int binary = static_cast<int>(bits >> 52) - 1023;
  // Shifted clear of zero by 1024 whole steps, so that the division rounds down.
  return (binary * 78913 + (1024 << 18)) / (1 << 18) - 1024;
}

// The six significant digits of the exact value of `magnitude`, rounded to
// nearest, as a whole number from 100000 to 999999, and the decimal exponent
// of the first of them. False where the exponent is outside -4 to 5, where
// the general form writes an exponent, and where the value may lie on a tie
// of two roundings, which rounds to even.
bool RoundToSixDigits(double magnitude, uint32_t& digits, int& exponent) {
  if (!(magnitude < kPastSixDigits) || !(magnitude >= kLeastFixed)) return false;
  int scale = 5 - EstimateDecimalExponent(magnitude);
  double scaled = magnitude * kScales[scale];
  if (scaled >= kPastSixDigits) scaled = magnitude * kScales[--scale];
  if (scaled < kLeastSixDigits) {
    if (scale == kLargestScale) return false;
    scaled = magnitude * kScales[++scale];
  }
  const auto whole = static_cast<uint32_t>(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < kTieMargin) return false;
  digits = whole + (fraction > 0.5 ? 1 : 0);
  exponent = 5 - scale;
  // 999999.5 and above round up to the next power of ten.
  if (digits == kPastSixDigits) {
    digits = static_cast<uint32_t>(kLeastSixDigits);
    ++exponent;
  }
  return exponent >= -4 && exponent <= 5;
}

// The fixed form that the general one takes for exponents from -4 to 5:
// the digits with the point after the first exponent + 1 of them, or behind
// "0." and the zeros that a negative exponent asks for, without trailing
// zeros, and without the point when nothing follows it. Composed with
// copies of a fixed size, which take no call, and copied out whole.
char* WriteFixed(bool negative, uint32_t digits, int exponent, char* out) {
  // Room for a copy of kCopied bytes from any place of the six digits.
  constexpr size_t kCopied = 8;
  char text[kPrecision + kCopied] = {};
  WriteSixDigits(digits, text);
  int length = kPrecision;
  while (text[length - 1] == '0') --length;
  char figure[24] = {};
  char* end = figure;
  if (negative) *end++ = '-';
  if (exponent < 0) {
    std::memcpy(end, "0.000000", kCopied);
    end += 1 - exponent;
    std::memcpy(end, text, kCopied);
    end += length;
  } else {
    const int whole = exponent + 1;
    std::memcpy(end, text, kCopied);
    end += whole;
    if (length > whole) {
      *end = '.';
      std::memcpy(end + 1, text + whole, kCopied);
      end += 1 + (length - whole);
    }
  }
  std::memcpy(out, figure, kFigureTextMax);
  return out + (end - figure);
}

}  // namespace

char* WriteFigure(double figure, char* out) {
  if (std::isnan(figure)) return Copy("nan", 3, out);
  if (std::isinf(figure)) return figure < 0 ? Copy("-inf", 4, out) : Copy("inf", 3, out);
  if (WriteHalves(figure, out)) return out;
  const double magnitude = std::fabs(figure);
  uint32_t digits = 0;
  int exponent = 0;
  if (!RoundToSixDigits(magnitude, digits, exponent)) {
    return std::to_chars(out, out + kFigureTextMax, figure, std::chars_format::general, kPrecision).ptr;
  }
  return WriteFixed(figure < 0, digits, exponent, out);
}

}  // namespace varnolt::report
