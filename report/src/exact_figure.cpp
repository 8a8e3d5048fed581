/*
 * Leaves the conversion to std::to_chars, whose text has no terminating zero.
 */
#include "exact_figure.h"

#include <charconv>

namespace varnolt::report {

char* WriteExactFigure(double figure, char* out) { return std::to_chars(out, out + kExactFigureTextMax, figure).ptr; }

}  // namespace varnolt::report
