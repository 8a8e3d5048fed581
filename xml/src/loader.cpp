#include "xml/loader.h"

#include <cstring>
#include <new>
#include <utility>

#include "ascii_case.h"
#include "scanner.h"
#include "utf16_text.h"
#include "xml/char_lengths.h"
#include "xml/errors.h"
#include "xml/input_file.h"

namespace varnolt::xml {

namespace {

constexpr size_t kSampleSize = 200;

const char* PastBlanks(const char* at) {
  while (IsBlankByte(static_cast<unsigned char>(*at))) ++at;
  return at;
}

bool StartsWithBytes(const char* text, size_t count, const char* prefix, size_t length) {
  return count >= length && std::memcmp(text, prefix, length) == 0;
}

std::string ParseErrorMessage(const std::string& path, const XmlParseResult& result) {
  std::string message = "XML Parsing error";
  message += "XML Parsing error inside file '";
  message += path;
  message += "'.\n";
  message += xmlErrorMessage(result.code);
  message += "\nAt line ";
  message += std::to_string(result.line);
  message += ", column ";
  message += std::to_string(result.column);
  message += ".\n";
  return message;
}

// The encoding guess looks at the start of what was read.
void ChooseCharLengths(const InputBuffer& text) {
  const size_t count = text.size() < kSampleSize ? text.size() : kSampleSize;
  activeCharLengths = looksLikeUtf8(text.data(), count) ? &Utf8Lengths : &SingleByteLengths;
}

XmlElement FailLoad(XmlParseResult* result, XmlError code) {
  if (result != nullptr) result->code = code;
  return XmlElement();
}

// The units after a byte-order mark, as UTF-8 text.
InputBuffer Utf8FromUtf16(const InputBuffer& raw) {
  const char* units = raw.data();
  size_t count = raw.size() / 2;
  if (StartsWithBytes(units, raw.size(), "\xFF\xFE", 2) || StartsWithBytes(units, raw.size(), "\xEF\xFF", 2)) {
    units += 2;
    --count;
  }
  const std::string converted = Utf16ToEightBit(units, count);
  InputBuffer text;
  if (!text.reserve(converted.size())) throw std::bad_alloc();
  std::memcpy(text.data(), converted.data(), converted.size());
  text.resize(converted.size());
  return text;
}

// The one call of the parser: the text of the buffer, as the parser takes it.
XmlElement ParseBuffer(InputBuffer text, XmlParseResult* result) {
  size_t start = 0;
  if (LooksLikeUtf16(text.data(), text.size())) {
    text = Utf8FromUtf16(text);
    // Whatever the sample suggested, the converted text is UTF-8: stepping
    // through it by bytes would count columns unlike the same text saved as
    // UTF-8.
    activeCharLengths = &Utf8Lengths;
  } else if (StartsWithBytes(text.data(), text.size(), "\xEF\xBB\xBF", 3)) {
    start = 3;
  }
  return ParseXmlBuffer(std::move(text), start, result);
}

XmlElement ParseInput(InputRead read, XmlParseResult* result) {
  if (result != nullptr) {
    result->line = 0;
    result->column = 0;
  }
  switch (read.status) {
    case InputStatus::Read:
      break;
    case InputStatus::Unreadable:
      return FailLoad(result, XmlError::FileNotFound);
    case InputStatus::TooLarge:
      throw std::bad_alloc();
  }
  if (read.text.size() == 0) return FailLoad(result, XmlError::NoXmlData);
  return ParseBuffer(std::move(read.text), result);
}

}  // namespace

XmlLoadResult loadXmlDocument(const std::string& path, size_t sizeLimit) {
  InputRead read = ReadInput(path, sizeLimit);
  if (read.status == InputStatus::Read) ChooseCharLengths(read.text);
  XmlLoadResult load;
  try {
    XmlElement document = ParseInput(std::move(read), &load.parse);
    if (load.parse.code == XmlError::NoError) load.document = std::move(document);
  } catch (const std::bad_alloc&) {
    load.tooLarge = true;
  }
  return load;
}

std::string DescribeLoadFailure(const std::string& path, const XmlLoadResult& load) {
  if (load.tooLarge) return "File '" + path + "' is too large to read, terminating";
  return ParseErrorMessage(path, load.parse);
}

XmlElement parseXmlFile(const std::string& path, XmlParseResult* result, size_t sizeLimit) {
  return ParseInput(ReadInput(path, sizeLimit), result);
}

bool looksLikeUtf8(const char* sample, size_t count) {
  if (count < 25) return false;
  if (LooksLikeUtf16(sample, count)) return false;
  if (StartsWithBytes(sample, count, "\xEF\xBB\xBF", 3)) return true;
  const auto* bytes = reinterpret_cast<const unsigned char*>(sample);
  for (size_t at = 0; at < count && bytes[at] != 0;) {
    const auto length = static_cast<size_t>(Utf8Lengths.lengths[bytes[at]]);
    for (size_t i = 1; i < length && at + i < count; ++i) {
      if ((bytes[at + i] & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  char text[kSampleSize + 1];
  const size_t length = count < kSampleSize ? count : kSampleSize;
  std::memcpy(text, sample, length);
  text[length] = 0;
  const char* word = std::strstr(text, "encoding");
  if (word == nullptr) return true;
  const char* at = PastBlanks(word + 8);
  if (*at != '=') return true;
  at = PastBlanks(at + 1);
  if (*at != '"' && *at != '\'') return true;
  at = PastBlanks(at + 1);
  return StartsWithIgnoringCase(at, "utf-8", 5) || StartsWithIgnoringCase(at, "utf8", 4);
}

std::string Utf16ToEightBit(const char* units, size_t unitCount) {
  const size_t length = EncodeUtf16AsUtf8(units, unitCount, nullptr);
  std::string text(length, '\0');
  if (length != 0) EncodeUtf16AsUtf8(units, unitCount, text.data());
  return text;
}

}  // namespace varnolt::xml
