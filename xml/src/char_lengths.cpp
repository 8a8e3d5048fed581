/*
 * Builds two constant tables that give a character's length from its first byte, one for UTF-8 and
 * one for single-byte encodings.
 */
#include "xml/char_lengths.h"

namespace varnolt::xml {

namespace {

constexpr CharLengthTable MakeUtf8Lengths() {
  CharLengthTable table{};
  for (int byte = 1; byte < 256; ++byte) {
    // Bytes that start no valid sequence, such as 0x80 or 0xC1, count as 1; byte 0 stays 0.
    int8_t length = 1;
    if (byte >= 0xC2 && byte <= 0xDF) length = 2;
    if (byte >= 0xE0 && byte <= 0xEF) length = 3;
    if (byte >= 0xF0 && byte <= 0xF4) length = 4;
    table.lengths[byte] = length;
  }
  return table;
}

constexpr CharLengthTable MakeSingleByteLengths() {
  CharLengthTable table{};
  for (int byte = 1; byte < 256; ++byte) table.lengths[byte] = 1;
  return table;
}

}  // namespace

const CharLengthTable Utf8Lengths = MakeUtf8Lengths();
const CharLengthTable SingleByteLengths = MakeSingleByteLengths();

}  // namespace varnolt::xml
