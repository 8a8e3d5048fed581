#pragma once

#include <string>

namespace varnolt::xml {

// Little-endian UTF-16 units as the bytes of a file.
inline std::string Utf16Bytes(const std::u16string& units) {
  std::string bytes;
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace varnolt::xml
