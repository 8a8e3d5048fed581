#pragma once

#include <string_view>

namespace varnolt::report {

class OutputWriter;

// A number of a drawing's units with a fixed count of decimals, and an
// attribute that holds one: ` name="12.5"`. Fixed decimals keep the page's
// bytes the same on every machine.
void AppendSvgNumber(double value, int decimals, OutputWriter& out);
void AppendSvgAttribute(std::string_view name, double value, int decimals, OutputWriter& out);

}  // namespace varnolt::report
