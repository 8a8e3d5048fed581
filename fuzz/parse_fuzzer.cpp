// The parse of an arbitrary byte buffer, under each character table, and the
// same parse giving its text over to the document, which must find the same
// document and the same error; and that parse in parts, split at up to 64
// candidates at once and at the splits chosen for two to four parts, which
// must give the same document or decline, and declines wherever the parse
// of the whole finds fault.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "document_check.h"
#include "parse_in_parts.h"
#include "xml/char_lengths.h"
#include "xml/describe.h"
#include "xml/errors.h"
#include "xml/input_buffer.h"
#include "xml/parser.h"
#include "xml/tree_compare.h"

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

InputBuffer CopyOf(const char* text, size_t size) {
  InputBuffer buffer;
  if (!buffer.reserve(size)) std::abort();
  std::memcpy(buffer.data(), text, size);
  buffer.resize(size);
  return buffer;
}

void CompareParts(const CharLengthTable& table, const char* text, size_t size, const XmlParseResult& whole,
                  const XmlElement& document, const std::vector<size_t>& splits, size_t threads) {
  if (splits.empty()) return;
  const xml::XmlPartsParse parts = xml::parseXmlBufferInParts(CopyOf(text, size), 0, table, SIZE_MAX, splits, threads);
  if (!parts.parsed) {
    if (!parts.document.isNull()) std::abort();
    return;
  }
  if (whole.code != XmlError::NoError || !xml::TreeDifference(document, parts.document).empty()) std::abort();
  CheckDocument(parts.document);
}

void ParseInParts(const CharLengthTable& table, const char* text, const XmlParseResult& whole,
                  const XmlElement& document) {
  const size_t size = std::strlen(text);
  std::vector<size_t> candidates;
  for (size_t at = 0; at < size; ++at) {
    if (xml::isSplitCandidate(text, size, at, table)) candidates.push_back(at);
  }
  // At most some 64 parts, from every candidate of a short text to every
  // so many of a long one, on this thread: the parts are the same on any.
  const size_t step = candidates.size() / 64 + 1;
  std::vector<size_t> splits;
  for (size_t i = 0; i < candidates.size(); i += step) splits.push_back(candidates[i]);
  CompareParts(table, text, size, whole, document, splits, 1);
  for (size_t parts = 2; parts <= 4; ++parts)
    CompareParts(table, text, size, whole, document, xml::chooseSplitPoints(text, size, parts, table), parts);
}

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
  ParseInParts(table, text, given, handed);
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
