#pragma once

namespace varnolt::analysis {

// The number at the start of a text, as the C library's atof reads it:
// leading white space skipped, the longest prefix that forms a number
// taken, 0 when there is none.
double ReadDecimal(const char* text);

}  // namespace varnolt::analysis
