/*
 * Turns a path into a document in two passes over the file. The first reads a short sample and
 * sets activeCharLengths from it; the second reads the file into one zero-terminated buffer,
 * converts UTF-16 text, and hands the result to the parser. The table has to be set before the
 * parse, which steps through characters with it, and it stays in force after the load.
 */
#include "xml/loader.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "xml/ascii_case.h"
#include "xml/char_lengths.h"
#include "xml/errors.h"
#include "xml/input_file.h"
#include "xml/scanner.h"
#include "xml/utf16_text.h"

namespace {

constexpr size_t kSampleSize = 200;

const char* skipBlanks(const char* at) {
  while (isBlankByte(static_cast<unsigned char>(*at))) ++at;
  return at;
}

bool startsWithBytes(const char* text, size_t count, const char* prefix, size_t length) {
  return count >= length && std::memcmp(text, prefix, length) == 0;
}

std::string parseErrorMessage(const std::string& path, const XmlParseResult& result) {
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

// A file that does not open leaves the table as it was, and a failed read counts as an empty
// sample, which selects the single-byte table.
void chooseCharLengths(const std::string& path) {
  InputFile file(path);
  if (!file.isOpen()) return;
  char sample[kSampleSize];
  const int64_t got = file.read(sample, sizeof sample);
  file.close();
  const size_t count = got < 0 ? 0 : static_cast<size_t>(got);
  activeCharLengths = looksLikeUtf8(sample, count) ? &Utf8Lengths : &SingleByteLengths;
}

XmlElement failLoad(XmlParseResult* result, XmlError code) {
  if (result != nullptr) result->code = code;
  return XmlElement();
}

// The text of the buffer, as the parser takes it.
XmlElement parseBuffer(std::unique_ptr<char[]> buffer, size_t size, XmlParseResult* result) {
  const char* bytes = buffer.get();
  if (isTextUnicode(bytes, size)) {
    // The division drops an odd last byte. The mark takes one unit: 10 bytes are 5 units, of which
    // 4 remain after it.
    size_t units = size / 2;
    if (startsWithBytes(bytes, size, "\xFF\xFE", 2) || startsWithBytes(bytes, size, "\xEF\xFF", 2)) {
      bytes += 2;
      --units;
    }
    const std::string converted = wideToAnsi(bytes, units);
    // The converted string holds its own bytes, so the wide input is freed before the parse builds
    // the tree.
    buffer.reset();
    return parseXmlText(converted.c_str(), result);
  }
  const size_t start = startsWithBytes(bytes, size, "\xEF\xBB\xBF", 3) ? 3 : 0;
  return parseXmlBuffer(std::move(buffer), start, result);
}

}  // namespace

XmlLoadResult loadXmlDocument(const std::string& path) {
  chooseCharLengths(path);
  XmlLoadResult load;
  try {
    XmlElement document = parseXmlFile(path, &load.parse);
    if (load.parse.code == NoError) load.document = std::move(document);
  } catch (const std::bad_alloc&) {
    load.tooLarge = true;
  }
  return load;
}

std::string describeLoadFailure(const std::string& path, const XmlLoadResult& load) {
  if (load.tooLarge) return "File '" + path + "' is too large to read, terminating";
  return parseErrorMessage(path, load.parse);
}

XmlElement parseXmlFile(const std::string& path, XmlParseResult* result) {
  if (result != nullptr) {
    result->line = 0;
    result->column = 0;
  }
  InputFile file(path);
  if (!file.isOpen()) return failLoad(result, FileNotFound);
  if (file.size() == 0) return failLoad(result, NoXmlData);
  // A size of SIZE_MAX would make size + 1 wrap to 0; loadXmlDocument catches the exception and
  // reports the file as too large.
  if (static_cast<uint64_t>(file.size()) >= SIZE_MAX) throw std::bad_alloc();
  const auto size = static_cast<size_t>(file.size());
  std::unique_ptr<char[]> buffer(new char[size + 1]);
  const int64_t got = file.read(buffer.get(), size);
  file.close();
  if (got < 0) return failLoad(result, FileNotFound);
  if (got == 0) return failLoad(result, NoXmlData);
  // The file may have shrunk since it was opened, so the zero byte goes after the bytes actually
  // read.
  buffer[static_cast<size_t>(got)] = 0;
  return parseBuffer(std::move(buffer), static_cast<size_t>(got), result);
}

bool looksLikeUtf8(const char* sample, size_t count) {
  if (count < 25) return false;
  if (isTextUnicode(sample, count)) return false;
  if (startsWithBytes(sample, count, "\xEF\xBB\xBF", 3)) return true;
  const auto* bytes = reinterpret_cast<const unsigned char*>(sample);
  for (size_t at = 0; at < count && bytes[at] != 0;) {
    const auto length = static_cast<size_t>(Utf8Lengths.lengths[bytes[at]]);
    // A character cut off by the end of the sample is judged by the bytes present. Each following
    // byte must have 10 as its top bits: 0x41 & 0xC0 is 0x40, so an "A" there rules UTF-8 out.
    for (size_t i = 1; i < length && at + i < count; ++i) {
      if ((bytes[at + i] & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  char text[kSampleSize + 1];
  const size_t length = count < kSampleSize ? count : kSampleSize;
  std::memcpy(text, sample, length);
  text[length] = 0;
  // The bytes fit UTF-8, so only a quoted encoding name can still overrule them: encoding="utf-8"
  // gives true, encoding="latin1" false.
  const char* word = std::strstr(text, "encoding");
  if (word == nullptr) return true;
  const char* at = skipBlanks(word + 8);
  if (*at != '=') return true;
  at = skipBlanks(at + 1);
  if (*at != '"' && *at != '\'') return true;
  at = skipBlanks(at + 1);
  return startsWithIgnoringCase(at, "utf-8", 5) || startsWithIgnoringCase(at, "utf8", 4);
}

std::string wideToAnsi(const char* units, size_t unitCount) {
  // The first call has no target and only measures; the second fills a string of exactly that
  // length.
  const size_t length = wideCharToMultiByte(units, unitCount, nullptr);
  std::string text(length, '\0');
  if (length != 0) wideCharToMultiByte(units, unitCount, text.data());
  return text;
}
