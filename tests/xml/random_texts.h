#pragma once

#include <random>
#include <string>

namespace varnolt::xml {

// Pieces of markup, text, references and odd bytes that random texts are
// made of.
inline const char* const kRandomTextPieces[] = {
    "<a", "<b", "<A", "</a>", "</b>", "</ a >", "</a", "<?p", "?>", "?", ">", "/>", "/", "=", " ", "\n", "\t",
    "x", "y=", "\"v\"", "'w'", "\"", "'", "&amp;", "&#65;", "&#x;", "&", "&l", "<!--", "-->", "<![CDATA[", "]]>",
    "<pre>", "</PRE>", "<!DOCTYPE", "<", "\xC3", "\xC3\xA9", "\xE2\x82", "\xE2\x82\xAC", "\xC3 ", "\xC3<",
    "\xF0\x9F\x98\x80", "\xF0 ", "\xA9", "caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9",
};

// Up to 16 random pieces.
inline std::string RandomText(std::mt19937& random) {
  std::uniform_int_distribution<size_t> pieceCount(0, 16);
  std::uniform_int_distribution<size_t> piece(0, sizeof kRandomTextPieces / sizeof kRandomTextPieces[0] - 1);
  std::string text;
  for (size_t count = pieceCount(random); count > 0; --count) text += kRandomTextPieces[piece(random)];
  return text;
}

// The text with its line breaks, tabs and bytes above 0x7F written out, to
// show in a failure.
inline std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      static const char digits[] = "0123456789ABCDEF";
      out += "\\x";
      out += digits[static_cast<unsigned char>(c) >> 4];
      out += digits[c & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace varnolt::xml
