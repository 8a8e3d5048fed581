// Shapes whose cost must grow linearly with the text and whose memory must
// stay close to the text itself: a million children of one element, and one
// text and one attribute value of 50 MB. The memory checks read the peak
// resident size of the process, which the sanitizers' own bookkeeping
// inflates, so they are left out under AddressSanitizer.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <fstream>
#include <string>

#include "support/address_sanitizer.h"
#include "support/xml_error_print.h"
#include "xml/element.h"
#include "xml/parser.h"

namespace varnolt::xml {

namespace {

constexpr size_t kMegabyte = 1024 * 1024;

// The peak resident size of the process, in bytes, from the moment the
// peak was last reset.
size_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmHWM:") == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

// How much the peak resident size grows while `work` runs. Memory freed
// before goes back to the system first, so that the work cannot hide in it.
template <typename Work>
size_t PeakGrowth(Work work) {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const size_t before = PeakResidentBytes();
  work();
  return PeakResidentBytes() - before;
}

void ExpectPeakGrowthBelow(size_t growth, size_t bound) {
#ifdef VARNOLT_UNDER_ASAN
  (void)growth;
  (void)bound;
#else
  EXPECT_LT(growth, bound) << "peak grew by " << growth / kMegabyte << " MB";
#endif
}

// 50 MB of words with a reference now and then, and its decoding.
struct LongText {
  std::string written;
  std::string decoded;
};

LongText MakeLongText() {
  LongText text;
  const std::string piece = "plain words and a caf\xC3\xA9 ";
  while (text.written.size() < 50 * kMegabyte) {
    text.written += piece + "R&amp;D ";
    text.decoded += piece + "R&D ";
  }
  text.written += "end";
  text.decoded += "end";
  return text;
}

TEST(LargeShapes, AMillionChildrenOfOneElement) {
  constexpr int32_t kChildren = 1000000;
  std::string text = "<r>";
  for (int32_t i = 0; i < kChildren; ++i) text += "<c i='" + std::to_string(i) + "'/>";
  text += "</r>";
  XmlParseResult result;
  XmlElement document;
  const size_t growth = PeakGrowth([&] { document = parseXmlText(text.c_str(), Utf8Lengths, &result); });
  EXPECT_EQ(result.code, XmlError::NoError);
  ASSERT_EQ(document.childCount(), kChildren);
  EXPECT_STREQ(document.childAt(0).valueOf("i"), "0");
  EXPECT_STREQ(document.childAt(kChildren - 1).valueOf("i"), "999999");
  EXPECT_STREQ(document.childAt(kChildren - 1).tagName(), "c");
  // The copy of the text, and per child its record, its place in the list
  // and its attribute, with room for the lists while they are built.
  ExpectPeakGrowthBelow(growth, text.size() + kChildren * size_t{160});
}

TEST(LargeShapes, OneTextOf50Megabytes) {
  const LongText text = MakeLongText();
  const std::string document = "<a>\n" + text.written + "\n</a>";
  XmlParseResult result;
  XmlElement parsed;
  const size_t growth = PeakGrowth([&] { parsed = parseXmlText(document.c_str(), Utf8Lengths, &result); });
  EXPECT_EQ(result.code, XmlError::NoError);
  ASSERT_EQ(parsed.textCount(), 1);
  EXPECT_EQ(std::strlen(parsed.textAt(0)), text.decoded.size());
  EXPECT_TRUE(parsed.textAt(0) == text.decoded);
  // The text is held once, decoded where it stands.
  ExpectPeakGrowthBelow(growth, document.size() + 8 * kMegabyte);
}

TEST(LargeShapes, OneAttributeValueOf50Megabytes) {
  const LongText text = MakeLongText();
  const std::string document = "<a v=\"" + text.written + "\"/>";
  XmlParseResult result;
  XmlElement parsed;
  const size_t growth = PeakGrowth([&] { parsed = parseXmlText(document.c_str(), Utf8Lengths, &result); });
  EXPECT_EQ(result.code, XmlError::NoError);
  ASSERT_NE(parsed.valueOf("v"), nullptr);
  EXPECT_TRUE(parsed.valueOf("v") == text.decoded);
  ExpectPeakGrowthBelow(growth, document.size() + 8 * kMegabyte);
}

// An error at the end of a long text that was decoded where it stands is
// still placed by the text as it was written.
TEST(LargeShapes, ErrorAfterALongDecodedTextIsPlacedByTheWrittenText) {
  const LongText text = MakeLongText();
  const std::string document = "<a>\n" + text.written + "\n</a><b>\n</c>";
  XmlParseResult result;
  EXPECT_TRUE(parseXmlText(document.c_str(), Utf8Lengths, &result).isNull());
  EXPECT_EQ(result.code, XmlError::UnmatchedEndTag);
  EXPECT_EQ(result.line, 4);
  EXPECT_EQ(result.column, 5);
}

}  // namespace

}  // namespace varnolt::xml
