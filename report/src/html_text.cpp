#include "html_text.h"

#include <array>
#include <cstdint>

namespace varnolt::report {
namespace {

const std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

// The bytes that ReplacementAt may replace; all others go as they are, and
// most texts hold none of these.
constexpr std::array<bool, 256> MarkBytesToLookAt() {
  std::array<bool, 256> look{};
  for (int byte = 0; byte < 0x20; ++byte) look[byte] = byte != '\t' && byte != '\n' && byte != '\r';
  for (const char byte : {'<', '>', '&', '"', '\'', '\x7f'}) look[static_cast<uint8_t>(byte)] = true;
  look[0xc2] = true;  // the lead byte of the C1 controls
  return look;
}
constexpr std::array<bool, 256> kLookAt = MarkBytesToLookAt();

// What a byte of valid UTF-8 at `at` stands for on the page, with the
// number of bytes it replaces; an empty text for a byte that goes as it is.
// Tab, line feed and carriage return are white space there; every other C0
// control, DEL and the C1 controls (0xC2 0x80 to 0xC2 0x9F) are not
// allowed in an HTML document.
std::string_view ReplacementAt(std::string_view text, size_t at, size_t& length) {
  length = 1;
  const auto byte = static_cast<uint8_t>(text[at]);
  switch (byte) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    case '\t':
    case '\n':
    case '\r': return {};
    default: break;
  }
  if (byte < 0x20 || byte == 0x7f) return kReplacement;
  if (byte == 0xc2 && at + 1 < text.size() && static_cast<uint8_t>(text[at + 1]) < 0xa0) {
    length = 2;
    return kReplacement;
  }
  return {};
}

}  // namespace

std::string_view HtmlText::escapeAs(std::string_view text, TextEncoding encoding) {
  utf8_.clear();
  AppendUtf8(text, encoding, utf8_);
  escaped_.clear();
  size_t plain = 0;  // the start of the run not yet copied
  for (size_t at = 0; at < utf8_.size(); ++at) {
    if (!kLookAt[static_cast<uint8_t>(utf8_[at])]) continue;
    size_t length = 1;
    const std::string_view replacement = ReplacementAt(utf8_, at, length);
    if (replacement.empty()) continue;
    escaped_.append(utf8_, plain, at - plain);
    escaped_ += replacement;
    at += length - 1;
    plain = at + 1;
  }
  // A text with nothing to replace needs no copy.
  if (plain == 0) return utf8_;
  escaped_.append(utf8_, plain, std::string::npos);
  return escaped_;
}

}  // namespace varnolt::report
