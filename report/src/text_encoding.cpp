#include "report/text_encoding.h"

#include <cstdint>

namespace varnolt::report {
namespace {

const char kReplacement[] = "\xef\xbf\xbd";  // U+FFFD

// The characters of Windows-1252 bytes 0x80 to 0x9F; 0 where the code page
// defines none. From 0xA0 on the bytes are the code points themselves.
const char16_t kWindows1252High[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178,
};

void AppendCodePoint(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xc0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xe0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
  }
}

void AppendWindows1252(std::string_view text, std::string& out) {
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else if (byte >= 0xa0) {
      AppendCodePoint(byte, out);
    } else if (const char16_t code = kWindows1252High[byte - 0x80]; code != 0) {
      AppendCodePoint(code, out);
    } else {
      out += kReplacement;
    }
  }
}

// The number of bytes that the sequence led by `lead` takes, and the range
// of its second byte, which rules out overlong forms, surrogates and code
// points above U+10FFFF; a length of 0 for a byte that leads nothing.
struct SequenceShape {
  int length;
  uint8_t secondLow, secondHigh;
};

SequenceShape ShapeOf(uint8_t lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return {2, 0x80, 0xbf};
  if (lead == 0xe0) return {3, 0xa0, 0xbf};
  if (lead == 0xed) return {3, 0x80, 0x9f};
  if (lead >= 0xe1 && lead <= 0xef) return {3, 0x80, 0xbf};
  if (lead == 0xf0) return {4, 0x90, 0xbf};
  if (lead >= 0xf1 && lead <= 0xf3) return {4, 0x80, 0xbf};
  if (lead == 0xf4) return {4, 0x80, 0x8f};
  return {0, 0, 0};
}

// The length of the valid sequence at `at`, or, as a negative number, that
// of the longest start of one that is cut short there: the part that one
// U+FFFD stands for (at least one byte).
int ValidSequenceLength(std::string_view text, size_t at) {
  const SequenceShape shape = ShapeOf(static_cast<uint8_t>(text[at]));
  if (shape.length == 0) return -1;
  int taken = 1;
  for (; taken < shape.length; ++taken) {
    if (at + static_cast<size_t>(taken) >= text.size()) return -taken;
    const auto byte = static_cast<uint8_t>(text[at + static_cast<size_t>(taken)]);
    const uint8_t low = taken == 1 ? shape.secondLow : 0x80;
    const uint8_t high = taken == 1 ? shape.secondHigh : 0xbf;
    if (byte < low || byte > high) return -taken;
  }
  return taken;
}

void AppendValidUtf8(std::string_view text, std::string& out) {
  size_t copied = 0;  // the start of the run of valid text not yet appended
  size_t at = 0;
  while (at < text.size()) {
    if (static_cast<uint8_t>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const int length = ValidSequenceLength(text, at);
    if (length > 0) {
      at += static_cast<size_t>(length);
      continue;
    }
    out.append(text.data() + copied, at - copied);
    out += kReplacement;
    at += static_cast<size_t>(-length);
    copied = at;
  }
  out.append(text.data() + copied, at - copied);
}

}  // namespace

void AppendUtf8(std::string_view text, TextEncoding encoding, std::string& out) {
  if (encoding == TextEncoding::Windows1252) {
    AppendWindows1252(text, out);
  } else {
    AppendValidUtf8(text, out);
  }
}

}  // namespace varnolt::report
