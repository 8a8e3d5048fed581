// The reader's character-level tables at the edges of their ranges: digits
// of numeric references, letter case, UTF-8 lengths, the closing texts of
// clear sections, UTF-16 conversion and the UTF-16 guess. A range that is
// one off at either end shows in one of these cases.
#include <gtest/gtest.h>

#include <string>

#include "describe.h"
#include "support/xml_error_print.h"
#include "utf16_bytes.h"
#include "utf16_text.h"
#include "xml/loader.h"
#include "xml/parser.h"

namespace varnolt::xml {

namespace {

// Names each parameterized case after its own name field instead of its index, for any case struct
// that has one. GoogleTest accepts only letters, digits and underscores here, and a name may not
// be repeated within one instantiation.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// A span that is decoded twice, as an element's only text and as an
// attribute value; both must give the same bytes, or both code 14.
struct ReferenceCase {
  const char* name;
  // Set between <a> and </a> and, unescaped, between double quotes, so a new span must hold
  // neither "<" nor a double quote.
  const char* span;
  // When false, decoded is not looked at.
  bool decodes;
  std::string decoded;  // may hold zero bytes
};

// Compares by the expected length, not as a C string, because a reference without digits decodes
// to a zero byte: "ab&#;" gives 'a', 'b', 0, and a C string comparison would stop after "ab". The
// byte after the expected ones must be the terminator, which catches output that is too long. A
// failed ASSERT leaves this helper only, so the caller still goes on to its next check.
void ExpectDecodedAs(const char* decoded, const ReferenceCase& expected) {
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(std::string(decoded, expected.decoded.size()), expected.decoded);
  EXPECT_EQ(decoded[expected.decoded.size()], 0);
}

class NumericReferenceEdges : public testing::TestWithParam<ReferenceCase> {};

TEST_P(NumericReferenceEdges, DecodeInTextAndInValues) {
  const ReferenceCase& expected = GetParam();
  const std::string inText = std::string("<a>") + expected.span + "</a>";
  const std::string inValue = std::string("<a v=\"") + expected.span + "\"/>";
  XmlParseResult textResult;
  XmlParseResult valueResult;
  const XmlElement text = parseXmlText(inText.c_str(), Utf8Lengths, &textResult);
  const XmlElement value = parseXmlText(inValue.c_str(), Utf8Lengths, &valueResult);
  // One bad reference fails the whole document, even where good text comes before it as in "ab&",
  // so both elements must be null and there is nothing left to decode.
  if (!expected.decodes) {
    EXPECT_EQ(textResult.code, XmlError::UnknownCharacterEntity) << inText;
    EXPECT_EQ(valueResult.code, XmlError::UnknownCharacterEntity) << inValue;
    EXPECT_TRUE(text.isNull());
    EXPECT_TRUE(value.isNull());
    return;
  }
  EXPECT_EQ(textResult.code, XmlError::NoError) << inText;
  EXPECT_EQ(valueResult.code, XmlError::NoError) << inValue;
  ExpectDecodedAs(text.textAt(0), expected);
  ExpectDecodedAs(value.valueOf("v"), expected);
}

// The accepted spans use the first and last digits and letters of each range; the refused ones use
// the characters directly beside them, such as "/" before "0" and ":" after "9". A reference gives
// one byte, not the UTF-8 of a code point: "&#xA0;" is the single byte 0xA0. Larger values keep
// their low eight bits: 0x141 is 321 = 256 + 65 and 577 is 2 * 256 + 65, so both give "A", as does
// 0xFFFF41 with its low byte 0x41.
INSTANTIATE_TEST_SUITE_P(
    Digits, NumericReferenceEdges,
    testing::Values(
        ReferenceCase{"UpperHexLetters", "&#x4A;&#x4B;&#x4C;&#x4D;&#x4E;&#x4F;", true, "JKLMNO"},
        ReferenceCase{"LowerHexLetters", "&#x4a;&#x4b;&#x4c;&#x4d;&#x4e;&#x4f;", true, "JKLMNO"},
        ReferenceCase{"HexLettersAsHighDigit", "&#xA0;&#XaF;&#xFf;&#xf0;", true, "\xA0\xAF\xFF\xF0"},
        ReferenceCase{"HexDecimalDigits", "&#x30;&#x39;&#x3a;", true, "09:"},
        ReferenceCase{"DecimalDigits", "&#90;&#57;&#0065;", true, "Z9A"},
        ReferenceCase{"ValueWrapsAtTheByte", "&#x141;&#577;&#xFFFF41;", true, "AAA"},
        ReferenceCase{"HexSlashBeforeZero", "&#x/;", false, ""},
        ReferenceCase{"HexColonAfterNine", "&#x:;", false, ""},
        ReferenceCase{"HexAtBeforeUpperA", "&#x@;", false, ""},
        ReferenceCase{"HexGAfterUpperF", "&#xG;", false, ""},
        ReferenceCase{"HexBacktickBeforeLowerA", "&#x`;", false, ""},
        ReferenceCase{"HexGAfterLowerF", "&#xg;", false, ""},
        ReferenceCase{"DecimalSlashBeforeZero", "&#/;", false, ""},
        ReferenceCase{"DecimalColonAfterNine", "&#:;", false, ""},
        ReferenceCase{"DecimalTakesNoUpperHexLetter", "&#F;", false, ""},
        ReferenceCase{"DecimalTakesNoLowerHexLetter", "&#a;", false, ""}),
    CaseName<ReferenceCase>);

// The reference is the last thing in the span: it counts as numeric with
// exactly three bytes left, and the decoder finds its ";" without looking
// past the span.
INSTANTIATE_TEST_SUITE_P(
    AtTheEndOfTheSpan, NumericReferenceEdges,
    testing::Values(ReferenceCase{"NoDigits", "ab&#;", true, std::string("ab\0", 3)},
                    ReferenceCase{"NoHexDigits", "ab&#x;", true, std::string("ab\0", 3)},
                    ReferenceCase{"NoUpperHexDigits", "ab&#X;", true, std::string("ab\0", 3)},
                    ReferenceCase{"WholeSpan", "&#;", true, std::string("\0", 1)},
                    ReferenceCase{"TwoInARow", "&#;&#;", true, std::string("\0\0", 2)},
                    ReferenceCase{"Digits", "ab&#65;", true, "abA"},
                    ReferenceCase{"OnlyAmpersandAndHash", "ab&#", false, ""},
                    ReferenceCase{"HexWithoutSemicolon", "ab&#x", false, ""},
                    ReferenceCase{"DigitsWithoutSemicolon", "ab&#6", false, ""},
                    ReferenceCase{"LoneAmpersand", "ab&", false, ""}),
    CaseName<ReferenceCase>);

// Letter case is folded for A to Z only; the bytes beside the letter ranges
// stay themselves.
struct CaseFoldCase {
  const char* name;
  // Used in the document as a start tag and as an attribute name.
  const char* written;
  // Used as the end tag, and as the name that the child and the attribute are looked up by.
  const char* asked;
  bool same;
};

class CaseFoldingEdges : public testing::TestWithParam<CaseFoldCase> {};

// Takes one pair of names through the three places where names are compared: matching an end tag
// to its start tag, finding a child, and finding an attribute. All three must agree on whether the
// names are the same.
TEST_P(CaseFoldingEdges, EndTagsChildNamesAndAttributeNames) {
  const CaseFoldCase& expected = GetParam();
  const std::string written = expected.written;
  const std::string asked = expected.asked;

  XmlParseResult result;
  const XmlElement closed = parseXmlText(("<" + written + "></" + asked + ">").c_str(), Utf8Lengths, &result);
  EXPECT_EQ(result.code, expected.same ? XmlError::NoError : XmlError::UnmatchedEndTag);
  // The tree shows the name as written, not as the end tag spells it: "<A></a>" reads back as "A".
  // Folding applies to the comparison and leaves the stored name alone.
  EXPECT_EQ(Describe(closed), expected.same ? written : "null");

  const XmlElement document = parseXmlText(("<r><" + written + " " + written + "='v'/></r>").c_str(), Utf8Lengths);
  const XmlElement child = document.childNamed(asked.c_str());
  EXPECT_EQ(child.isNull(), !expected.same);
  // The element is reached by its position, not through child, which is null in the cases that
  // must differ. The attribute lookup is thus tested on a real element either way.
  const char* value = document.childAt(0).valueOf(asked.c_str());
  EXPECT_STREQ(value, expected.same ? "v" : nullptr);
}

// An upper case letter differs from its lower case one by the bit 0x20, but so do "@" (0x40) and
// "`" (0x60), and "[" (0x5B) and "{" (0x7B). Folding by that bit without checking the range would
// make these pairs equal. In "x{" against "X[" the first letters do match, so the difference has
// to be found at the second byte.
INSTANTIATE_TEST_SUITE_P(
    Letters, CaseFoldingEdges,
    testing::Values(CaseFoldCase{"UpperAToLower", "A", "a", true}, CaseFoldCase{"LowerAToUpper", "a", "A", true},
                    CaseFoldCase{"UpperZToLower", "Z", "z", true}, CaseFoldCase{"LowerZToUpper", "z", "Z", true},
                    CaseFoldCase{"ZInsideAName", "tasZ", "TASz", true},
                    CaseFoldCase{"AtSignIsNoBacktick", "@", "`", false},
                    CaseFoldCase{"BacktickIsNoAtSign", "`", "@", false},
                    CaseFoldCase{"BracketIsNoBrace", "[", "{", false},
                    CaseFoldCase{"BraceIsNoBracket", "{", "[", false},
                    CaseFoldCase{"AtSignInsideAName", "x@", "x`", false},
                    CaseFoldCase{"BraceInsideAName", "x{", "X[", false}),
    CaseName<CaseFoldCase>);

// How many bytes a lead byte takes shows in a parse: a character's bytes are
// never split, so the blanks that a lead byte takes in stay with the text
// when its trailing blanks are trimmed.
struct LeadByteCase {
  const char* name;
  unsigned char lead;
  // Bytes the character takes under Utf8Lengths, the lead byte included, from 1 to 4; 1 also
  // stands for bytes that begin no longer character.
  int utf8Length;
};

class Utf8LengthEdges : public testing::TestWithParam<LeadByteCase> {};

// Three blanks follow the lead byte because the longest character takes three bytes after its
// first. For 0xE0, of length 3, two blanks belong to the character and stay, while the third is
// trimmed; for 0xF0 all three stay, and for 0xC1 none do. Under SingleByteLengths the same text
// must always come down to the lead byte alone.
TEST_P(Utf8LengthEdges, LeadByteTakesItsContinuationBytesInAParse) {
  const LeadByteCase& expected = GetParam();
  const std::string lead(1, static_cast<char>(expected.lead));
  const std::string text = "<a>" + lead + "   </a>";
  XmlParseResult result;
  const XmlElement utf8 = parseXmlText(text.c_str(), Utf8Lengths, &result);
  EXPECT_EQ(result.code, XmlError::NoError);
  // A null text has to end the test here, since the next line compares it with a std::string,
  // which would read through the pointer.
  ASSERT_NE(utf8.textAt(0), nullptr);
  EXPECT_EQ(utf8.textAt(0), lead + std::string(static_cast<size_t>(expected.utf8Length - 1), ' '));
  const XmlElement singleByte = parseXmlText(text.c_str(), SingleByteLengths);
  ASSERT_NE(singleByte.textAt(0), nullptr);
  EXPECT_EQ(singleByte.textAt(0), lead);
}

// The letters "xyz" are no continuation bytes, so a lead byte that asks for some must turn the
// guess down. Bytes of length 1 ask for nothing and must leave it standing, even 0x80 or 0xFF,
// which are not valid UTF-8 by themselves.
TEST_P(Utf8LengthEdges, LeadByteWithoutContinuationTellsTheGuess) {
  const LeadByteCase& expected = GetParam();
  const std::string sample =
      "<?xml version=\"1.0\"?><a>" + std::string(1, static_cast<char>(expected.lead)) + "xyz</a>";
  EXPECT_EQ(looksLikeUtf8(sample.data(), sample.size()), expected.utf8Length == 1);
}

// The bytes stand on both sides of each change in length: 0xC1 and 0xC2 go from 1 to 2, 0xDF and
// 0xE0 from 2 to 3, 0xEF and 0xF0 from 3 to 4, and 0xF4 and 0xF5 from 4 back to 1. The pair 0x7F
// and 0x80 checks that leaving ASCII does not change the length.
INSTANTIATE_TEST_SUITE_P(
    RowBoundaries, Utf8LengthEdges,
    testing::Values(LeadByteCase{"Byte7F", 0x7F, 1}, LeadByteCase{"Byte80", 0x80, 1},
                    LeadByteCase{"ByteC1", 0xC1, 1}, LeadByteCase{"ByteC2", 0xC2, 2},
                    LeadByteCase{"ByteDF", 0xDF, 2}, LeadByteCase{"ByteE0", 0xE0, 3},
                    LeadByteCase{"ByteEF", 0xEF, 3}, LeadByteCase{"ByteF0", 0xF0, 4},
                    LeadByteCase{"ByteF4", 0xF4, 4}, LeadByteCase{"ByteF5", 0xF5, 1},
                    LeadByteCase{"ByteFF", 0xFF, 1}),
    CaseName<LeadByteCase>);

// A clear section ends at the first whole closing text, not at a part of
// it, and the reading goes on right after it.
struct ClearCase {
  const char* name;
  const char* text;
  // As Describe writes it: text and clear sections in braces, the text first even where it follows
  // the section, then child elements in square brackets.
  const char* tree;
  XmlError code;
  // Counted from 1, or 0 without an error. An unclosed section is reported at the first byte after
  // its opening text: "<a>" and "<![CDATA[" take 12 columns, which gives 13, and "<a>" and "<!--"
  // take 7, which gives 8.
  int32_t column;
};

class ClearSectionClosing : public testing::TestWithParam<ClearCase> {};

TEST_P(ClearSectionClosing, EndsAtTheWholeClosingText) {
  const ClearCase& expected = GetParam();
  XmlParseResult result;
  const XmlElement document = parseXmlText(expected.text, Utf8Lengths, &result);
  EXPECT_EQ(Describe(document), expected.tree);
  EXPECT_EQ(result.code, expected.code);
  EXPECT_EQ(result.line, expected.code == XmlError::NoError ? 0 : 1);
  EXPECT_EQ(result.column, expected.column);
}

// A failed match must not swallow bytes that could begin the real one. In "a]]]>" the first two
// brackets are followed by a third, so the closing text starts at the second bracket and the
// content is "a]". In "x</PR</PRE>" the search has to start again at the second "<". In
// "<!--->-->" the dashes of the opening do not count towards the closing, so the content is "->".
INSTANTIATE_TEST_SUITE_P(
    NearMisses, ClearSectionClosing,
    testing::Values(
        ClearCase{"CdataOneShort", "<a><![CDATA[a]>b]]>c</a>", "a{\"c\" <![CDATA[a]>b]]>}", XmlError::NoError, 0},
        ClearCase{"CdataWithoutGreaterThan", "<a><![CDATA[a]]b]]><b/></a>", "a{<![CDATA[a]]b]]>}[b]", XmlError::NoError,
                  0},
        ClearCase{"CdataThirdBracket", "<a><![CDATA[a]]]>c</a>", "a{\"c\" <![CDATA[a]]]>}", XmlError::NoError, 0},
        ClearCase{"CdataOnlyBrackets", "<a><![CDATA[]]]]>c</a>", "a{\"c\" <![CDATA[]]]]>}", XmlError::NoError, 0},
        ClearCase{"CdataEmpty", "<a><![CDATA[]]>c<b/></a>", "a{\"c\" <![CDATA[]]>}[b]", XmlError::NoError, 0},
        ClearCase{"CommentThirdDash", "<a><!--a--->b</a>", "a{\"b\" <!--a--->}", XmlError::NoError, 0},
        ClearCase{"CommentNearMisses", "<a><!--a->b--c-->d</a>", "a{\"d\" <!--a->b--c-->}", XmlError::NoError, 0},
        ClearCase{"CommentDashAndGreaterThan", "<a><!--->-->e</a>", "a{\"e\" <!--->-->}", XmlError::NoError, 0},
        ClearCase{"PreNearMiss", "<a><PRE>x</PR</PRE>y</a>", "a{\"y\" <PRE>x</PR</PRE>}", XmlError::NoError, 0},
        ClearCase{"CdataUnclosedBeforeEndTag", "<a><![CDATA[a]]</a>", "null", XmlError::UnmatchedClearTagEnd, 13},
        ClearCase{"CdataUnclosedOneShort", "<a><![CDATA[a]>", "null", XmlError::UnmatchedClearTagEnd, 13},
        ClearCase{"CommentUnclosed", "<a><!--a--</a>", "null", XmlError::UnmatchedClearTagEnd, 8}),
    CaseName<ClearCase>);

struct ConversionCase {
  const char* name;
  std::u16string units;
  std::string utf8;
};

// The UTF-8 text of a count of UTF-16 units, as the loader converts it.
std::string Utf8Of(const char* units, size_t count) {
  // The first call, without an output, only returns the number of bytes needed; the second writes
  // them into the string sized by it. Both calls must be given the same units and count.
  std::string text(encodeUtf16AsUtf8(units, count, nullptr), '\0');
  encodeUtf16AsUtf8(units, count, text.data());
  return text;
}

class Utf16ConversionEdges : public testing::TestWithParam<ConversionCase> {};

TEST_P(Utf16ConversionEdges, WritesTheUtf8OfEachCodePoint) {
  const std::string bytes = Utf16Bytes(GetParam().units);
  // The conversion counts 16-bit units, not bytes, hence the half.
  EXPECT_EQ(Utf8Of(bytes.data(), bytes.size() / 2), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    EncodingBoundaries, Utf16ConversionEdges,
    testing::Values(ConversionCase{"Last1Byte", u"\u007F", "\x7F"},
                    ConversionCase{"First2Bytes", u"\u0080", "\xC2\x80"},
                    ConversionCase{"Last2Bytes", u"\u07FF", "\xDF\xBF"},
                    ConversionCase{"First3Bytes", u"\u0800", "\xE0\xA0\x80"},
                    ConversionCase{"BelowSurrogates", u"\uD7FF", "\xED\x9F\xBF"},
                    ConversionCase{"AboveSurrogates", u"\uE000", "\xEE\x80\x80"},
                    ConversionCase{"Last3Bytes", u"\uFFFF", "\xEF\xBF\xBF"},
                    ConversionCase{"FirstPair", u"\U00010000", "\xF0\x90\x80\x80"},
                    ConversionCase{"FirstHighLastLow", u"\U000103FF", "\xF0\x90\x8F\xBF"},
                    ConversionCase{"LastHighFirstLow", u"\U0010FC00", "\xF4\x8F\xB0\x80"},
                    ConversionCase{"LastPair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
                    ConversionCase{"AsciiAroundAPair", u"a\U00010000b", "a\xF0\x90\x80\x80" "b"},
                    ConversionCase{"LoneHighAtTheEnd", std::u16string(u"a") + char16_t(0xD800), "a\xEF\xBF\xBD"},
                    ConversionCase{"LoneLastHighAtTheEnd", std::u16string(u"a") + char16_t(0xDBFF),
                                   "a\xEF\xBF\xBD"},
                    ConversionCase{"LoneLowAtTheEnd", std::u16string(u"a") + char16_t(0xDC00), "a\xEF\xBF\xBD"},
                    ConversionCase{"LowBeforeHigh", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
                                   "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    ConversionCase{"LowBeforeLow", std::u16string{char16_t(0xDC00), char16_t(0xDFFF)},
                                   "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    ConversionCase{"HighBeforeNonLow", std::u16string{char16_t(0xD800), char16_t(0xE000)},
                                   "\xEF\xBF\xBD\xEE\x80\x80"},
                    ConversionCase{"HighBeforeHigh", std::u16string{char16_t(0xD800), char16_t(0xDBFF)},
                                   "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    CaseName<ConversionCase>);

// The matching low surrogate lies in memory right after the two units that are counted. Reading it
// would give a whole pair, so the result shows whether the converter looks past its count before
// it completes one.
TEST(Utf16ConversionCount, PairIsNotCompletedBeyondTheUnitCount) {
  const std::string bytes = Utf16Bytes(std::u16string(u"a") + char16_t(0xD800) + char16_t(0xDC00));
  EXPECT_EQ(Utf8Of(bytes.data(), 2), "a\xEF\xBF\xBD");
}

// Twenty units without a mark: at most a quarter of them with a high byte
// and at most a tenth with a zero low byte are UTF-16. The units that count
// against the guess come first, so that it cannot settle before the end.
struct GuessCase {
  const char* name;
  int highByteSet;  // units like U+3042
  int lowByteZero;  // U+0000 units
  bool isUtf16;
};

class Utf16GuessThresholds : public testing::TestWithParam<GuessCase> {};

// Each kind of unit counts towards one share only. U+3042 has the high byte 0x30 and a low byte
// that is not zero, U+0000 has just the zero low byte, and "a" (U+0061) has neither.
TEST_P(Utf16GuessThresholds, TellsUtf16FromTheShareOfItsUnits) {
  const GuessCase& expected = GetParam();
  std::u16string units;
  units.append(static_cast<size_t>(expected.highByteSet), u'\u3042');
  units.append(static_cast<size_t>(expected.lowByteZero), u'\0');
  // Fills up to twenty units. The two counts of a case may not add up to more than 20, or this
  // unsigned subtraction wraps to a huge length.
  units.append(20 - units.size(), u'a');
  const std::string bytes = Utf16Bytes(units);
  EXPECT_EQ(looksLikeUtf16(bytes.data(), bytes.size()), expected.isUtf16);
}

// Of twenty units, 5 are exactly a quarter and 2 exactly a tenth, and both still pass; one unit
// more, 6 or 3, is refused. The last case shows that the shares are judged apart: 7 of its 20
// units count against the guess, yet neither limit is passed.
INSTANTIATE_TEST_SUITE_P(
    WithoutMark, Utf16GuessThresholds,
    testing::Values(GuessCase{"QuarterWithHighByte", 5, 0, true},
                    GuessCase{"MoreThanAQuarterWithHighByte", 6, 0, false},
                    GuessCase{"TenthWithZeroLowByte", 0, 2, true},
                    GuessCase{"MoreThanATenthWithZeroLowByte", 0, 3, false},
                    GuessCase{"BothAtTheirLimits", 5, 2, true}),
    CaseName<GuessCase>);

}  // namespace

}  // namespace varnolt::xml
