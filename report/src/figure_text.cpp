#include "figure_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace varnolt::report {

namespace {

constexpr int kPrecision = 6;
constexpr int kPlaces = 10;                     // of a 1024th: 2^-10 is 5^10 / 10^10
constexpr uint64_t kFiveToTheTenth = 9765625;

char* Copy(const char* text, size_t length, char* out) {
  std::memcpy(out, text, length);
  return out + length;
}

// A whole number of 1024ths below a million with at most 6 significant
// digits, as hours and many shares are, is written exactly as it is: the
// general conversion has nothing to round, its fixed notation drops the
// trailing zeros, and 1/1024 is well above the 0.0001 where exponent
// notation begins. False for every other figure.
bool WriteShortFigure(double figure, char*& out) {
  const double units = std::fabs(figure) * 1024;
  if (!(units < 1e6 * 1024) || units != std::trunc(units)) return false;
  const auto count = static_cast<uint64_t>(units);
  char whole[8];
  const int wholeDigits = static_cast<int>(std::to_chars(whole, whole + sizeof whole, count >> 10).ptr - whole);
  char fraction[kPlaces];
  int places = 0;
  if (const uint64_t rest = (count & 1023) * kFiveToTheTenth; rest != 0) {
    uint64_t digits = rest;
    for (int place = kPlaces - 1; place >= 0; --place, digits /= 10) fraction[place] = static_cast<char>('0' + digits % 10);
    places = kPlaces;
    while (fraction[places - 1] == '0') --places;
  }
  // A leading 0 counts too: such a figure is 1/1024 or more, and one with
  // more digits than that allows is left to the library.
  const int significant = wholeDigits + places;
  if (significant > kPrecision) return false;
  if (std::signbit(figure)) *out++ = '-';
  out = Copy(whole, static_cast<size_t>(wholeDigits), out);
  if (places == 0) return true;
  *out++ = '.';
  out = Copy(fraction, static_cast<size_t>(places), out);
  return true;
}

}  // namespace

char* WriteFigure(double figure, char* out) {
  if (std::isnan(figure)) return Copy("nan", 3, out);
  if (std::isinf(figure)) return figure < 0 ? Copy("-inf", 4, out) : Copy("inf", 3, out);
  if (WriteShortFigure(figure, out)) return out;
  return std::to_chars(out, out + kFigureTextMax, figure, std::chars_format::general, kPrecision).ptr;
}

}  // namespace varnolt::report
