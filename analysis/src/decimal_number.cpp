#include "decimal_number.h"

#include <cstdint>
#include <cstdlib>

namespace varnolt::analysis {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
const int kMostDigits = 15;

// A plain decimal of at most 15 digits, without exponent: its digits as a
// whole number and its power of ten are both exact doubles, so their
// quotient is the correctly rounded value that atof gives too. False for
// anything else, which is left to atof.
bool ReadPlainDecimal(const char* text, double& value) {
  const bool negative = *text == '-';
  if (negative || *text == '+') ++text;
  uint64_t digits = 0;
  int count = 0;
  int fraction = 0;
  for (; IsDigit(*text); ++text, ++count) digits = digits * 10 + static_cast<uint64_t>(*text - '0');
  if (*text == '.') {
    for (++text; IsDigit(*text); ++text, ++count, ++fraction) digits = digits * 10 + static_cast<uint64_t>(*text - '0');
  }
  // An exponent, or the x of a hexadecimal number after its 0, goes on.
  const char next = *text;
  if (count == 0 || count > kMostDigits || next == 'e' || next == 'E' || next == 'x' || next == 'X') return false;
  const double magnitude = static_cast<double>(digits) / kPowersOfTen[fraction];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

double ReadDecimal(const char* text) {
  double value = 0;
  return ReadPlainDecimal(text, value) ? value : std::atof(text);
}

}  // namespace varnolt::analysis
