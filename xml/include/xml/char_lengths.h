#pragma once

#include <cstdint>

namespace varnolt::xml {

// How many bytes a character takes, indexed by its first byte.
struct CharLengthTable {
  int8_t lengths[256];
};

// Lead bytes of multi-byte sequences take their continuation bytes with them.
extern const CharLengthTable Utf8Lengths;
// Every byte is a character of its own.
extern const CharLengthTable SingleByteLengths;

}  // namespace varnolt::xml
