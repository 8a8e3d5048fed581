/*
 * Parses a chain of a million nested elements and checks the tree, the error position and the
 * release of the records. One call frame per level could exhaust the stack at this depth, in
 * parsing as in releasing. The tests build their text with Repeat and measure the result with
 * DepthBelow, which walks down in a loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "element_access.h"
#include "element_data.h"
#include "support/xml_error_print.h"
#include "xml/element.h"
#include "xml/parser.h"

namespace varnolt::xml {

namespace {

constexpr int32_t kDepth = 1000000;

std::string Repeat(const std::string& piece, int32_t times) {
  std::string text;
  text.reserve(piece.size() * static_cast<size_t>(times));
  for (int32_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Levels below the element along first children.
int32_t DepthBelow(XmlElement element) {
  int32_t depth = 0;
  while (element.childCount() > 0) {
    element = element.childAt(0);
    ++depth;
  }
  return depth;
}

TEST(DeepNesting, ClosedDocumentParsesAndIsReleased) {
  const std::string text = Repeat("<a>", kDepth) + Repeat("</a>", kDepth);
  XmlParseResult result;
  XmlElement document = parseXmlText(text.c_str(), Utf8Lengths, &result);
  EXPECT_EQ(result.code, XmlError::NoError);
  // The nameless root gives way to its only child, so the handle is the first a and the other
  // 999,999 lie below it.
  EXPECT_EQ(DepthBelow(document), kDepth - 1);
  document = XmlElement();
  EXPECT_TRUE(document.isNull());
}

TEST(DeepNesting, DocumentLeftOpenEndsWithTheWarningAtTheEnd) {
  const std::string text = Repeat("<a>", kDepth);
  XmlParseResult result;
  const XmlElement document = parseXmlText(text.c_str(), Utf8Lengths, &result);
  EXPECT_EQ(result.code, XmlError::UnmatchedEndTagWarning);
  EXPECT_EQ(result.line, 1);
  // Three characters a tag put the end of the text at column 3,000,001.
  EXPECT_EQ(result.column, 3 * kDepth + 1);
  EXPECT_EQ(DepthBelow(document), kDepth - 1);
}

TEST(DeepNesting, EndTagMatchingNoneOfAMillionOpenElements) {
  const std::string text = Repeat("<a>", kDepth) + "</b>";
  XmlParseResult result;
  EXPECT_TRUE(parseXmlText(text.c_str(), Utf8Lengths, &result).isNull());
  EXPECT_EQ(result.code, XmlError::UnmatchedEndTag);
  EXPECT_EQ(result.column, 3 * kDepth + 5);
}

TEST(DeepNesting, SubTreeKeptFromTheMiddleOutlivesTheDocument) {
  const std::string text = Repeat("<a>", kDepth) + Repeat("</a>", kDepth);
  XmlElement middle;
  {
    XmlElement document = parseXmlText(text.c_str(), Utf8Lengths);
    middle = document;
    for (int32_t level = 0; level < kDepth / 2; ++level) middle = middle.childAt(0);
  }
  // Releasing the document cuts the middle from its parent; 1,000,000 - 1 - 500,000 = 499,999
  // levels stay below it.
  EXPECT_EQ(XmlElementAccess::recordOf(middle)->parentData, nullptr);
  EXPECT_EQ(DepthBelow(middle), kDepth - 1 - kDepth / 2);
}

}  // namespace

}  // namespace varnolt::xml
