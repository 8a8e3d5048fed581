#pragma once

#include <string_view>

namespace varnolt::report {

class OutputWriter;

// Writes the page up to the opening of its body: the policy that lets it
// load nothing and run nothing, its title (`title` is escaped already) and
// its style sheet, for light and dark screens and for print.
void WritePageStart(std::string_view title, OutputWriter& out);

// Closes the body and the page.
void WritePageEnd(OutputWriter& out);

}  // namespace varnolt::report
