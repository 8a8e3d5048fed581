#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varnolt::report {

// The most characters that a workbook's cell holds, as UTF-16 counts them.
constexpr size_t kCellTextMax = 32767;

// Valid UTF-8 `text` as a workbook's text cell is to hold it, so that a
// spreadsheet shows the very text: a workbook reads "_x" with four hex
// digits and "_" as the character of that code, so the "_" of such a run in
// the text is itself written as that code, "_x005F_"; U+FFFE and U+FFFF,
// which its XML may not hold, are written as their codes too. A text longer
// than a cell holds is cut at the last whole character that fits, each
// written code counted at its full length.
std::string CellText(std::string_view text);

}  // namespace varnolt::report
