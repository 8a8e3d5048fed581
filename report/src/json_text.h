#pragma once

#include <string>
#include <string_view>

#include "report/text_encoding.h"

namespace varnolt::report {

class OutputWriter;

// Writes `text`, read in `encoding`, as a JSON string: quoted, as UTF-8,
// with the escapes that JSON asks for. `scratch` is memory to reuse for the
// texts that need converting.
void AppendJsonString(std::string_view text, TextEncoding encoding, std::string& scratch, OutputWriter& out);
void AppendJsonString(std::string_view text, TextEncoding encoding, std::string& scratch, std::string& out);

}  // namespace varnolt::report
