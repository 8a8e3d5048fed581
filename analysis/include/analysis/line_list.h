#pragma once

#include <string>
#include <vector>

namespace varnolt::analysis {

// Lines of 8-bit text, in order, such as a task's note lines. No line ends
// in a line end, though a line may hold a line feed taken from the input.
using LineList = std::vector<std::string>;

}  // namespace varnolt::analysis
