#include "report/figure_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int kPrecision = 6;

char* Copy(const char* text, size_t length, char* out) {
  std::memcpy(out, text, length);
  return out + length;
}

// The fixed notation of the significant digits `digits` with the decimal
// exponent `exponent`, from -4 to 5: no exponent, no trailing zero.
char* WriteFixed(const char* digits, int count, int exponent, char* out) {
  if (exponent < 0) {
    out = Copy("0.", 2, out);
    std::memset(out, '0', static_cast<size_t>(-exponent - 1));
    return Copy(digits, static_cast<size_t>(count), out + (-exponent - 1));
  }
  const int whole = exponent + 1;
  if (count <= whole) {
    out = Copy(digits, static_cast<size_t>(count), out);
    std::memset(out, '0', static_cast<size_t>(whole - count));
    return out + (whole - count);
  }
  out = Copy(digits, static_cast<size_t>(whole), out);
  *out++ = '.';
  return Copy(digits + whole, static_cast<size_t>(count - whole), out);
}

char* WriteSixDigits(double figure, char* out) {
  return std::to_chars(out, out + kFigureTextMax, figure, std::chars_format::general, kPrecision).ptr;
}

}  // namespace

char* WriteFigure(double figure, char* out) {
  if (std::isnan(figure)) return Copy("nan", 3, out);
  if (std::isinf(figure)) return figure < 0 ? Copy("-inf", 4, out) : Copy("inf", 3, out);

  // A normal figure whose shortest exact text has at most 6 significant
  // digits rounds to just those digits: it lies within a 10^-16 part of
  // them, far from any rounding boundary at the 6th. So the shortest form,
  // several times cheaper to find, gives the same text; most figures are of
  // that kind. A subnormal one can lie much further from its shortest text.
  if (!std::isnormal(figure) && figure != 0) return WriteSixDigits(figure, out);
  char shortest[32];
  const char* end = std::to_chars(shortest, shortest + sizeof shortest, figure, std::chars_format::scientific).ptr;
  const char* mark = static_cast<const char*>(std::memchr(shortest, 'e', static_cast<size_t>(end - shortest)));
  const char* first = shortest + (figure < 0 || std::signbit(figure) ? 1 : 0);
  char digits[20];
  int count = 0;
  for (const char* at = first; at < mark; ++at) {
    if (*at != '.') digits[count++] = *at;
  }
  if (count <= kPrecision) {
    int exponent = 0;
    std::from_chars(mark[1] == '+' ? mark + 2 : mark + 1, end, exponent);
    if (exponent < -4 || exponent >= kPrecision) return Copy(shortest, static_cast<size_t>(end - shortest), out);
    if (first != shortest) *out++ = '-';
    return WriteFixed(digits, count, exponent, out);
  }
  return WriteSixDigits(figure, out);
}
