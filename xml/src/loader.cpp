#include "xml/loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "arena.h"
#include "ascii_case.h"
#include "base/cpus_here.h"
#include "input_file.h"
#include "load_in_parts.h"
#include "parse_in_parts.h"
#include "scanner.h"
#include "utf16_text.h"
#include "xml/errors.h"

namespace varnolt::xml {

namespace {

constexpr size_t kSampleSize = 200;

const char* PastBlanks(const char* at) {
  while (isBlankByte(static_cast<unsigned char>(*at))) ++at;
  return at;
}

bool StartsWithBytes(const char* text, size_t count, const char* prefix, size_t length) {
  return count >= length && std::memcmp(text, prefix, length) == 0;
}

std::string ParseErrorMessage(const std::string& path, const XmlParseResult& result) {
  // A caption, as it would stand over the message as its title, joined to
  // the message with nothing between; the message begins with the same
  // words, so they come twice. That is how a parse error has always read,
  // and what scripts that read the log match.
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
const CharLengthTable& ChooseCharLengths(const InputBuffer& text) {
  const size_t count = text.size() < kSampleSize ? text.size() : kSampleSize;
  return looksLikeUtf8(text.data(), count) ? Utf8Lengths : SingleByteLengths;
}

// The units after a byte-order mark, as UTF-8 text. The raw bytes and the
// converted ones are held together while the text is converted.
InputBuffer Utf8FromUtf16(const InputBuffer& raw, size_t memoryLimit) {
  const char* units = raw.data();
  size_t count = raw.size() / 2;
  if (StartsWithBytes(units, raw.size(), "\xFF\xFE", 2) || StartsWithBytes(units, raw.size(), "\xEF\xFF", 2)) {
    units += 2;
    --count;
  }
  const size_t length = encodeUtf16AsUtf8(units, count, nullptr);
  const size_t held = raw.size() + 1;
  if (held > memoryLimit || length + 1 > memoryLimit - held) throw XmlTooLarge{};
  InputBuffer text;
  if (!text.reserve(length)) throw std::bad_alloc();
  encodeUtf16AsUtf8(units, count, text.data());
  text.resize(length);
  return text;
}

// Whether the input can be read again as it was: a regular file, not a
// stream that has given its bytes once.
bool CanBeReadAgain(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A parse that gave its text over to the document left its error at an
// offset only; the line and column come from the input read once more,
// after the document and its text are gone.
void LocateInInputAgain(const std::string& path, size_t start, size_t memoryLimit, const ReadParts& parts,
                        XmlLoadResult& load) {
  const InputRead again = ReadInput(path, memoryLimit, parts);
  if (again.status != InputStatus::Read || again.text.size() < start) return;
  const XmlTextPosition place = locateError(again.text.data() + start, load.parse.offset, *load.charLengths);
  load.parse.line = place.line;
  load.parse.column = place.column;
}

// The one call of the parser: the text of the buffer, as the parser takes it.
// A text read from a file that can be read again is given over to the
// document, which then takes little more memory than the text alone, and
// may be parsed in parts. False when the parts did not stand for the parse
// of the whole text, which they wrote over: the file is to be read again.
bool ParseText(const std::string& path, InputBuffer text, size_t memoryLimit, const XmlSplitChoice& choose,
               size_t threads, const ReadParts& parts, XmlLoadResult& load) {
  size_t start = 0;
  XmlTextUse use = CanBeReadAgain(path) ? XmlTextUse::GiveOver : XmlTextUse::KeepInPlace;
  if (looksLikeUtf16(text.data(), text.size())) {
    text = Utf8FromUtf16(text, memoryLimit);
    // Whatever the sample suggested, the converted text is UTF-8: stepping
    // through it by bytes would count columns unlike the same text saved as
    // UTF-8. Its errors are located in it: the file holds other bytes.
    load.charLengths = &Utf8Lengths;
    use = XmlTextUse::KeepInPlace;
  } else if (StartsWithBytes(text.data(), text.size(), "\xEF\xBB\xBF", 3)) {
    start = 3;
  }
  // Records keep their attributes as offsets into the text, which the
  // parts of a text share.
  if (use == XmlTextUse::GiveOver && text.size() < XmlArena::kOffsetRange) {
    const std::vector<size_t> splits = choose(text.data() + start, text.size() - start, *load.charLengths);
    if (!splits.empty()) {
      XmlPartsParse parsed = parseXmlBufferInParts(std::move(text), start, *load.charLengths, memoryLimit, splits, threads);
      load.document = std::move(parsed.document);
      return parsed.parsed;
    }
  }
  XmlElement document = parseXmlBuffer(std::move(text), start, *load.charLengths, memoryLimit, &load.parse, use);
  if (load.parse.code == XmlError::NoError) {
    load.document = std::move(document);
    return true;
  }
  document = XmlElement();
  if (use == XmlTextUse::GiveOver) LocateInInputAgain(path, start, memoryLimit, parts, load);
  return true;
}

// A text large enough for the threads here to share is parsed in parts of a
// megabyte at least: below, starting the threads costs about what it saves.
constexpr size_t kLeastPerParsePart = size_t{1} << 20;

XmlSplitChoice SplitsFor(size_t threads) {
  return [threads](const char* text, size_t size, const CharLengthTable& charLengths) {
    const size_t parts = std::min(threads, size / kLeastPerParsePart);
    if (parts < 2) return std::vector<size_t>();
    return chooseSplitPoints(text, size, parts, charLengths);
  };
}

std::vector<size_t> NoSplits(const char*, size_t, const CharLengthTable&) { return {}; }

// False as ParseText is.
bool Load(const std::string& path, size_t memoryLimit, const XmlSplitChoice& choose, size_t threads,
          XmlLoadResult& load) {
  const ReadParts parts = ReadPartsFor(threads);
  InputRead read = ReadInput(path, memoryLimit, parts);
  switch (read.status) {
    case InputStatus::Read:
      break;
    case InputStatus::Unreadable:
      load.parse.code = XmlError::FileNotFound;
      return true;
    case InputStatus::TooLarge:
      load.tooLarge = true;
      return true;
  }
  load.charLengths = &ChooseCharLengths(read.text);
  if (read.text.size() == 0) {
    load.parse.code = XmlError::NoXmlData;
    return true;
  }
  try {
    return ParseText(path, std::move(read.text), memoryLimit, choose, threads, parts, load);
  } catch (const XmlTooLarge&) {
    load.parse = XmlParseResult{};
    load.tooLarge = true;
  }
  return true;
}

}  // namespace

XmlLoadResult loadXmlDocument(const std::string& path, size_t memoryLimit) {
  return loadXmlDocument(path, memoryLimit, ThreadsPerStage());
}

XmlLoadResult loadXmlDocument(const std::string& path, size_t memoryLimit, size_t threads) {
  return loadXmlDocumentInParts(path, memoryLimit, SplitsFor(threads), threads);
}

XmlLoadResult loadXmlDocumentInParts(const std::string& path, size_t memoryLimit, const XmlSplitChoice& choose,
                                     size_t threads) {
  XmlLoadResult load;
  if (Load(path, memoryLimit, choose, threads, load)) return load;
  XmlLoadResult whole;
  Load(path, memoryLimit, NoSplits, threads, whole);
  return whole;
}

std::string describeLoadFailure(const std::string& path, const XmlLoadResult& load) {
  if (load.tooLarge) return "File '" + path + "' is too large to read, terminating";
  return ParseErrorMessage(path, load.parse);
}

bool looksLikeUtf8(const char* sample, size_t count) {
  if (count < 25) return false;
  if (looksLikeUtf16(sample, count)) return false;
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

}  // namespace varnolt::xml
