/*
 * Decodes single spans directly, without a parse around them, and checks the bytes given back or
 * the null pointer and error code that stand for a failed span. Each run pairs a scanner, which
 * supplies the character table and receives the error, with an arena handed to the decoder. Cases
 * run with a fresh pair, so an error left by one span cannot show in another.
 */
#include "references.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "arena.h"
#include "describe.h"
#include "support/xml_error_print.h"

namespace varnolt::xml {

namespace {

struct ReferenceCase {
  const char* span;
  bool decodes;
  std::string decoded;  // may hold a zero byte
  const CharLengthTable* table;
};

class DecodeReferences : public testing::TestWithParam<ReferenceCase> {};

TEST_P(DecodeReferences, ReplacesReferencesByTheirBytes) {
  const ReferenceCase& expected = GetParam();
  XmlScanner scanner(expected.span, *expected.table);
  XmlArena arena;
  const char* decoded = decodeReferences(expected.span, std::strlen(expected.span), scanner, arena);
  if (!expected.decodes) {
    EXPECT_EQ(decoded, nullptr) << expected.span;
    EXPECT_EQ(scanner.error, XmlError::UnknownCharacterEntity) << expected.span;
    return;
  }
  ASSERT_NE(decoded, nullptr) << expected.span;
  // The expected length is used here because a decoded zero byte would end a plain C string
  // comparison early: "a&#;b" gives the three bytes a, 0, b. The terminator is then checked
  // separately behind them.
  EXPECT_EQ(std::string(decoded, expected.decoded.size()), expected.decoded) << expected.span;
  EXPECT_EQ(decoded[expected.decoded.size()], 0) << expected.span;
  EXPECT_EQ(scanner.error, XmlError::NoError);
}

const CharLengthTable* const kUtf8 = &Utf8Lengths;

// Numeric values keep their low byte, so 321 gives 321 - 256 = 65, the letter A. Decoding is a
// single pass: "&amp;amp;" becomes "&amp;", not "&".
INSTANTIATE_TEST_SUITE_P(
    Spans, DecodeReferences,
    testing::Values(ReferenceCase{"plain text", true, "plain text", kUtf8},
                    ReferenceCase{"&#65;&#x41;&#X41;&#321;", true, "AAAA", kUtf8},
                    ReferenceCase{"a&#;b", true, std::string("a\0b", 3), kUtf8},
                    ReferenceCase{"&#x;", true, std::string("\0", 1), kUtf8},
                    ReferenceCase{"&AMP;&Lt;&gt;&QUOT;&apos;", true, "&<>\"'", kUtf8},
                    ReferenceCase{"x &amp;amp; y", true, "x &amp; y", kUtf8},
                    ReferenceCase{"AT&T", false, "", kUtf8},
                    ReferenceCase{"&", false, "", kUtf8},
                    ReferenceCase{"&#", false, "", kUtf8},
                    ReferenceCase{"&#65", false, "", kUtf8},
                    ReferenceCase{"&#6a;", false, "", kUtf8},
                    ReferenceCase{"&#xG;", false, "", kUtf8},
                    ReferenceCase{"&nbsp;", false, "", kUtf8},
                    ReferenceCase{"&am", false, "", kUtf8},
                    // A lead byte takes the "&" after it with it: no reference starts there.
                    ReferenceCase{"\xC3&x", true, "\xC3&x", kUtf8},
                    ReferenceCase{"\xC3&x", false, "", &SingleByteLengths},
                    ReferenceCase{"\xC3&lt;", true, "\xC3&lt;", kUtf8},
                    ReferenceCase{"\xC3&lt;", true, "\xC3<", &SingleByteLengths}));

TEST(DecodeReferences, LooksOnlyInsideTheSpan) {
  const char text[] = "&#65;&amp;";
  XmlScanner scanner(text, Utf8Lengths);
  XmlArena arena;
  EXPECT_EQ(decodeReferences(text, 4, scanner, arena), nullptr);
  EXPECT_EQ(scanner.error, XmlError::UnknownCharacterEntity);
  scanner.error = XmlError::NoError;
  // These four bytes are "&amp", with the semicolon just outside the span.
  EXPECT_EQ(decodeReferences(text + 5, 4, scanner, arena), nullptr);
  EXPECT_STREQ(decodeReferences(text, 5, scanner, arena), "A");
}

}  // namespace

}  // namespace varnolt::xml
