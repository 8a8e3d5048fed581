// The parse of an arbitrary byte buffer, under each character table, and the
// same parse giving its text over to the document, which must find the same
// document and the same error.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "document_check.h"
#include "xml/char_lengths.h"
#include "xml/describe.h"
#include "xml/errors.h"
#include "xml/input_buffer.h"
#include "xml/parser.h"

namespace varnolt::fuzz {

using xml::CharLengthTable;
using xml::Describe;
using xml::InputBuffer;
using xml::parseXmlBuffer;
using xml::parseXmlText;
using xml::SingleByteLengths;
using xml::Utf8Lengths;
using xml::XmlElement;
using xml::XmlError;
using xml::XmlParseResult;
using xml::locateError;
using xml::XmlTextPosition;
using xml::XmlTextUse;

namespace {

bool IsParserCode(XmlError code) {
  switch (code) {
    case XmlError::NoError:
    case XmlError::UnmatchedEndTagWarning:
    case XmlError::MissingStartTagName:
    case XmlError::MissingEndTagName:
    case XmlError::UnmatchedEndTag:
    case XmlError::UnmatchedClearTagEnd:
    case XmlError::UnexpectedToken:
    case XmlError::UnknownCharacterEntity:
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
  const bool keepsTree = result.code == XmlError::NoError || result.code == XmlError::UnmatchedEndTagWarning;
  if (document.isNull() == keepsTree) std::abort();
  if (result.code != XmlError::NoError) {
    const char* end = text + std::strlen(text);
    const auto lineFeeds = static_cast<int32_t>(std::count(text, end, '\n'));
    if (result.line < 1 || result.line > lineFeeds + 1 || result.column < 1) std::abort();
  }
  CheckDocument(document);

  const size_t size = std::strlen(text);
  InputBuffer buffer;
  if (!buffer.reserve(size)) std::abort();
  std::memcpy(buffer.data(), text, size);
  buffer.resize(size);
  XmlParseResult given;
  const XmlElement handed = parseXmlBuffer(std::move(buffer), 0, table, SIZE_MAX, &given, XmlTextUse::GiveOver);
  if (given.code != result.code || given.offset != result.offset || Describe(handed) != Describe(document)) std::abort();
  if (given.code != XmlError::NoError) {
    const XmlTextPosition place = locateError(text, given.offset, table);
    if (place.line != result.line || place.column != result.column) std::abort();
  }
  CheckDocument(handed);
}

}  // namespace
}  // namespace varnolt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnolt::fuzz;
  // Exactly as long as the text and its terminator, so that a read past the
  // terminator is caught.
  const std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = 0;
  ParseUnder(Utf8Lengths, text.get());
  ParseUnder(SingleByteLengths, text.get());
  return 0;
}
