#pragma once

#include <initializer_list>
#include <string_view>

namespace varnolt::app {

// Writes the pieces, one after the other, and a line end to standard error
// from a buffer on the stack. A run that fails may have no memory left, and
// the dependency's string and log functions do not check their
// allocations: the line of a failure takes none.
void WriteLine(std::initializer_list<std::string_view> pieces);

// The same behind the time of day and "Error: ", as the log writes an
// error line ("HH:MM:SS: Error: ..."), where a text that ends with a line
// end takes no second one.
void WriteErrorLine(std::initializer_list<std::string_view> pieces);

}  // namespace varnolt::app
