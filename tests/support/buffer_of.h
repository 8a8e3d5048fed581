#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "xml/input_buffer.h"

namespace varnolt::support {

// An input buffer that holds `text`, as a read of a file would hand it over.
inline xml::InputBuffer BufferOf(const std::string& text) {
  xml::InputBuffer buffer;
  EXPECT_TRUE(buffer.reserve(text.size()));
  std::memcpy(buffer.data(), text.data(), text.size());
  buffer.resize(text.size());
  return buffer;
}

}  // namespace varnolt::support
