/*
 * Appends single numbers to the report's writer as text, formatted in a stack buffer and passed on
 * by length.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

#include "exact_figure.h"
#include "report/output_writer.h"

namespace varnolt::report {

// A finite figure, exactly: see WriteExactFigure.
inline void AppendExactFigure(double figure, OutputWriter& out) {
  char text[kExactFigureTextMax];
  out.append(std::string_view(text, static_cast<size_t>(WriteExactFigure(figure, text) - text)));
}

inline void AppendCount(uint64_t count, OutputWriter& out) {
  // The largest count, 18446744073709551615, fills all 20 characters, which is enough because
  // to_chars adds no terminator.
  char text[20];
  out.append(std::string_view(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, count).ptr - text)));
}

}  // namespace varnolt::report
