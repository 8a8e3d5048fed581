#include "report/figure_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

char* Copy(const char* text, char* out) {
  const size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return out + length;
}

}  // namespace

char* WriteFigure(double figure, char* out) {
  if (std::isnan(figure)) return Copy("nan", out);
  if (std::isinf(figure)) return Copy(figure < 0 ? "-inf" : "inf", out);
  return std::to_chars(out, out + kFigureTextMax, figure, std::chars_format::general, 6).ptr;
}
