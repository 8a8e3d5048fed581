#include "cell_text.h"

#include <cstdint>

namespace varnolt::report {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether `text` begins as a written code does, "_x0041_": the workbook's
// reader would take it for one.
bool StartsLikeCode(std::string_view text) {
  if (text.size() < 7 || text[0] != '_' || text[1] != 'x' || text[6] != '_') return false;
  for (size_t at = 2; at < 6; ++at) {
    if (!IsHexDigit(text[at])) return false;
  }
  return true;
}

// The bytes of the character that `lead` leads, in valid UTF-8.
size_t SequenceLength(char lead) {
  const auto byte = static_cast<uint8_t>(lead);
  if (byte < 0x80) return 1;
  if (byte < 0xe0) return 2;
  if (byte < 0xf0) return 3;
  return 4;
}

// What one character of the text becomes in the cell: the bytes written
// for it, and what they count towards the cell's limit.
struct WrittenCharacter {
  size_t read;  // the character's bytes in the text
  std::string_view written;
  size_t count;
};

WrittenCharacter WrittenAt(std::string_view rest) {
  if (StartsLikeCode(rest)) return {1, "_x005F_", 7};
  const size_t length = SequenceLength(rest[0]);
  const std::string_view character = rest.substr(0, length);
  if (character == "\xef\xbf\xbe") return {length, "_xFFFE_", 7};
  if (character == "\xef\xbf\xbf") return {length, "_xFFFF_", 7};
  // A character beyond the 16-bit plane takes two UTF-16 units.
  return {length, character, length == 4 ? size_t{2} : size_t{1}};
}

// A text that holds nothing to write as a code and fits a cell whatever its
// characters goes as it is: most names and notes.
bool GoesAsItIs(std::string_view text) {
  return text.size() <= kCellTextMax && text.find('_') == std::string_view::npos &&
         text.find('\xef') == std::string_view::npos;
}

}  // namespace

std::string CellText(std::string_view text) {
  if (GoesAsItIs(text)) return std::string(text);
  std::string cell;
  size_t counted = 0;
  while (!text.empty()) {
    const WrittenCharacter character = WrittenAt(text);
    if (counted + character.count > kCellTextMax) break;
    cell += character.written;
    counted += character.count;
    text.remove_prefix(character.read);
  }
  return cell;
}

}  // namespace varnolt::report
