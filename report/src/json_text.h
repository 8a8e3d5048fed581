#pragma once

#include <string>
#include <string_view>

#include "analysis/subtree_hours.h"
#include "report/text_encoding.h"

namespace varnolt::report {

class OutputWriter;

// Writes `text`, read in `encoding`, as a JSON string: quoted, as UTF-8,
// with the escapes that JSON asks for. `scratch` is memory to reuse for the
// texts that need converting.
void AppendJsonString(std::string_view text, TextEncoding encoding, std::string& scratch, OutputWriter& out);
void AppendJsonString(std::string_view text, TextEncoding encoding, std::string& scratch, std::string& out);

// A figure as JSON: its exact value, or null where it has none (not finite).
void AppendJsonFigure(double figure, OutputWriter& out);
// A sub-tree's sums as the members "total", "spent", "remaining" and
// "percent_completed", after a comma.
void AppendJsonSubtreeHours(const analysis::SubtreeHours& hours, OutputWriter& out);

}  // namespace varnolt::report
