#pragma once

#include <cstddef>

namespace varnolt::report {

// The longest text that WriteExactFigure gives: "-2.2250738585072014e-308".
constexpr size_t kExactFigureTextMax = 24;

// Writes a finite figure at `out` as the shortest text that reads back to
// the same double, and returns the end of the text. A figure that is not
// finite has no such text: the caller writes what its format has for none.
char* WriteExactFigure(double figure, char* out);

}  // namespace varnolt::report
