#pragma once

#include <string>
#include <string_view>

namespace varnolt::report {

// How the bytes of the document's texts are to be read.
enum class TextEncoding {
  Utf8,         // read with the UTF-8 table (UTF-16 input included, converted before the parse)
  Windows1252,  // read with the single-byte table: the code page its exporter wrote
};

// Appends `text` to `out` as valid UTF-8. UTF-8 text passes through, each
// maximal invalid sequence replaced by one U+FFFD; Windows-1252 bytes from
// 0x80 on are converted to their characters, and the five bytes that the
// code page leaves undefined become U+FFFD as well.
void AppendUtf8(std::string_view text, TextEncoding encoding, std::string& out);

}  // namespace varnolt::report
