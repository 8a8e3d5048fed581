#pragma once

#include <string>
#include <vector>

// Output lines of 8-bit text, in order. No line ends in a line end: the
// printer adds one, though a line may hold a line feed taken from the input.
using LineList = std::vector<std::string>;
