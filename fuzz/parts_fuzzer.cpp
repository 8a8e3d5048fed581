// The parse in parts of an arbitrary byte buffer, under each character
// table, split at up to 15 candidates at once and where the splits for two
// to four parts fall, against the parse of the whole that gives its text
// over: the parts give the same document or decline, and decline wherever
// the parse of the whole finds fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "document_check.h"
#include "parse_in_parts.h"
#include "xml/char_lengths.h"
#include "xml/errors.h"
#include "xml/input_buffer.h"
#include "xml/parser.h"
#include "xml/tree_compare.h"

namespace varnolt::fuzz {

using xml::CharLengthTable;
using xml::InputBuffer;
using xml::XmlElement;
using xml::XmlError;
using xml::XmlParseResult;

namespace {

InputBuffer CopyOf(const char* text, size_t size) {
  InputBuffer buffer;
  if (!buffer.reserve(size)) std::abort();
  std::memcpy(buffer.data(), text, size);
  buffer.resize(size);
  return buffer;
}

// Read on this thread: the parts are the same on any.
void CompareParts(const CharLengthTable& table, const char* text, size_t size, const XmlParseResult& whole,
                  const XmlElement& document, const std::vector<size_t>& splits) {
  if (splits.empty()) return;
  const xml::XmlPartsParse parts = xml::parseXmlBufferInParts(CopyOf(text, size), 0, table, SIZE_MAX, splits, 1);
  if (!parts.parsed) {
    if (!parts.document.isNull()) std::abort();
    return;
  }
  if (whole.code != XmlError::NoError || !xml::TreeDifference(document, parts.document).empty()) std::abort();
  CheckDocument(parts.document);
}

void ParseInParts(const CharLengthTable& table, const char* text, size_t size) {
  XmlParseResult whole;
  const XmlElement document =
      xml::parseXmlBuffer(CopyOf(text, size), 0, table, SIZE_MAX, &whole, xml::XmlTextUse::GiveOver);
  std::vector<size_t> candidates;
  for (size_t at = 0; at < size; ++at) {
    if (xml::isSplitCandidate(text, size, at, table)) candidates.push_back(at);
  }
  // Every candidate of a short text, every so many of a long one.
  const size_t step = candidates.size() / 15 + 1;
  std::vector<size_t> splits;
  for (size_t i = 0; i < candidates.size(); i += step) splits.push_back(candidates[i]);
  CompareParts(table, text, size, whole, document, splits);
  for (size_t parts = 2; parts <= 4; ++parts)
    CompareParts(table, text, size, whole, document, xml::chooseSplitPoints(text, size, parts, table));
}

}  // namespace
}  // namespace varnolt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnolt::fuzz;
  // Up to the first zero byte, where the parse of the whole ends too.
  const std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = 0;
  const size_t length = std::strlen(text.get());
  ParseInParts(varnolt::xml::Utf8Lengths, text.get(), length);
  ParseInParts(varnolt::xml::SingleByteLengths, text.get(), length);
  return 0;
}
