// The parse of an arbitrary byte buffer, under each character table.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz/document_check.h"
#include "xml/char_lengths.h"
#include "xml/errors.h"
#include "xml/parser.h"

namespace {

bool IsParserCode(int32_t code) {
  switch (code) {
    case NoError:
    case UnmatchedEndTagWarning:
    case MissingStartTagName:
    case MissingEndTagName:
    case UnmatchedEndTag:
    case UnmatchedClearTagEnd:
    case UnexpectedToken:
    case UnknownCharacterEntity:
      return true;
    default:
      return false;
  }
}

void ParseUnder(const CharLengthTable& table, const char* text) {
  XmlParseResult result;
  const XmlElement document = parseXmlText(text, table, &result);
  if (!IsParserCode(result.code)) std::abort();
  // Only a clean parse and the warning keep a tree.
  const bool keepsTree = result.code == NoError || result.code == UnmatchedEndTagWarning;
  if (document.isNull() == keepsTree) std::abort();
  if (result.code != NoError) {
    const char* end = text + std::strlen(text);
    const auto lineFeeds = static_cast<int32_t>(std::count(text, end, '\n'));
    if (result.line < 1 || result.line > lineFeeds + 1 || result.column < 1) std::abort();
  }
  CheckDocument(document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly as long as the text and its terminator, so that a read past the
  // terminator is caught.
  const std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = 0;
  ParseUnder(Utf8Lengths, text.get());
  ParseUnder(SingleByteLengths, text.get());
  return 0;
}
