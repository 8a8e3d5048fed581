#pragma once

#include <cstddef>
#include <string>

#include "parallel_read.h"
#include "xml/input_buffer.h"

namespace varnolt::xml {

// How reading an input whole ended.
enum class InputStatus {
  Read,        // the bytes are in the buffer, possibly none
  Unreadable,  // the path names nothing that opens as an input, or reading failed
  TooLarge,    // the input holds more bytes than the limit
};

struct InputRead {
  InputStatus status = InputStatus::Unreadable;
  InputBuffer text;  // the bytes read, with status Read
};

// Reads a regular file, or a FIFO or pipe to its end, into one buffer. A
// regular file is read up to the size it had when it was opened, one that
// reports a size of 0 (as those of /proc do) to its end. A FIFO that no
// writer holds open reads as empty, without waiting. The file that standard
// output or standard error is does not open as an input. Throws
// std::bad_alloc when the memory for the bytes cannot be had.
// A large regular file is read in `parts`.
InputRead ReadInput(const std::string& path, size_t sizeLimit, const ReadParts& parts);

}  // namespace varnolt::xml
