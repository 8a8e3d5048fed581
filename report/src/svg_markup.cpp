/*
 * Formats numbers through std::to_chars, which ignores the locale, so the decimal point is a "."
 * everywhere; with one decimal, 3 becomes "3.0".
 */
#include "svg_markup.h"

#include <charconv>

#include "report/output_writer.h"

namespace varnolt::report {

void AppendSvgNumber(double value, int decimals, OutputWriter& out) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  out.append(std::string_view(text, static_cast<size_t>(end - text)));
}

void AppendSvgAttribute(std::string_view name, double value, int decimals, OutputWriter& out) {
  out.append(" ");
  out.append(name);
  out.append("=\"");
  AppendSvgNumber(value, decimals, out);
  out.append("\"");
}

}  // namespace varnolt::report
