#pragma once

#include <cstddef>

namespace varnolt::report {

// The longest text that WriteFigure gives: "-1.23457e-308".
constexpr size_t kFigureTextMax = 13;

// Writes a figure as an output stream writes a double by default (general
// form, 6 significant digits) at `out` and returns the end of the text. The
// room at `out` takes kFigureTextMax bytes, and all of them may be written. A
// figure that is not a number is "nan" whatever its sign bit, as the sign
// that a division leaves carries no meaning; infinities are "inf" and "-inf".
char* WriteFigure(double figure, char* out);

}  // namespace varnolt::report
