#include "xml/parser.h"

#include <gtest/gtest.h>

#include <string>

#include "describe.h"
#include "scanner.h"
#include "support/xml_error_print.h"

namespace varnolt::xml {

namespace {

struct ParseCase {
  const char* name;
  std::string text;
  std::string tree;
  XmlError code;
  int64_t line;
  int64_t column;
  const CharLengthTable* table;
};

const CharLengthTable* const kUtf8 = &Utf8Lengths;
const CharLengthTable* const kSingle = &SingleByteLengths;

std::string CaseName(const testing::TestParamInfo<ParseCase>& info) { return info.param.name; }

class ParseText : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseText, GivesTreeCodeAndPosition) {
  const ParseCase& expected = GetParam();
  XmlParseResult result;
  const XmlElement document = parseXmlText(expected.text.c_str(), *expected.table, &result);
  EXPECT_EQ(Describe(document), expected.tree);
  EXPECT_EQ(result.code, expected.code);
  EXPECT_EQ(result.line, expected.line);
  EXPECT_EQ(result.column, expected.column);
}

INSTANTIATE_TEST_SUITE_P(
    Structure, ParseText,
    testing::Values(
        ParseCase{"EmptyElement", "<a/>", "a", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"EmptyElementWithBlank", "<a />", "a", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"EmptyElementAfterAttribute", "<a x='1'/>", "a(x=\"1\")", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"EndTagInOtherCase", "<a></A>", "a", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"BareAndRepeatedAttributes", "<a x y=1 x=2/>", "a(x y=\"1\" x=\"2\")", XmlError::NoError, 0, 0,
                  kUtf8},
        ParseCase{"DelimitersInsideQuotes", "<a x=\"1>2\" y='a\"b'/>", "a(x=\"1>2\" y=\"a\"b\")", XmlError::NoError, 0,
                  0, kUtf8},
        ParseCase{"SlashInsideWordValue", "<a x=a/b/>", "a(x=\"a/b\")", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"ReferencesInValue", "<a x=\"&lt;&#65;\"/>", "a(x=\"<A\")", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"BlanksAroundNames", "< a >t</ a >", "a{\"t\"}", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"SingleElementIsTheDocument", "<a><b/><c/></a>", "a[b c]", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"TwoTopLevelElements", "<a/><b/>", "#root[a b]", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"TopLevelText", "x<a/>", "#root{\"x\"}[a]", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"TopLevelComment", "<!--c--><a/>", "#root{<!--c-->}[a]", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"LowerCaseDoctype", "<!doctype a><a/>", "#root{<!DOCTYPE a>}[a]", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"EmptyText", "", "#root", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"OnlyBlanks", " \t\r\n", "#root", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"DeclarationHoldsDocument", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>",
                  "?xml(version=\"1.0\" encoding=\"UTF-8\")[a]", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"DeclarationWordValueLosesQuestionMark", "<?xml version=1.0?><a/>", "?xml(version=\"1.0\")[a]",
                  XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"DeclarationRunsToTheEnd", "<?pi ?>text<a/>", "?pi{\"text\"}[a]", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"TextTrimmedAtBothEnds", "<a> \t two  words \r\n</a>", "a{\"two  words\"}", XmlError::NoError, 0, 0,
                  kUtf8},
        ParseCase{"TextBeforeClearSectionKeepsReferences", "<a>x &amp; y <!--c--> z &amp;</a>",
                  "a{\"x &amp; y\" \"z &\" <!--c-->}", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"TextAfterLastTagDropped", "<a/>tail", "a", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"QuotedRunInContentIsText", "<a>say \"hi\" = 'x' /> ></a>", "a{\"say \"hi\" = 'x' /> >\"}",
                  XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"ClearSectionsKeepMarkup", "<a><![CDATA[x<&y]]><!----></a>", "a{<![CDATA[x<&y]]> <!---->}",
                  XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"PreOpeningInAnyCase", "<a><pre>x</PRE></a>", "a{<PRE>x</PRE>}", XmlError::NoError, 0, 0, kUtf8}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Faults, ParseText,
    testing::Values(
        ParseCase{"InnerElementLeftOpen", "<a><b></a>", "a[b]", XmlError::UnmatchedEndTagWarning, 1, 11, kUtf8},
        ParseCase{"LatestMismatchCounts", "<a><b></a><c><d></c>", "#root[a[b] c[d]]", XmlError::UnmatchedEndTagWarning,
                  1, 21, kUtf8},
        ParseCase{"OpenAtTheEnd", "<a><b>", "a[b]", XmlError::UnmatchedEndTagWarning, 1, 7, kUtf8},
        ParseCase{"StrayEndTagAtTopLevel", "<a/></x><b/>", "a", XmlError::UnmatchedEndTagWarning, 1, 9, kUtf8},
        ParseCase{"ProcessingInstructionInsideElement", "<a><?pi x?></a>", "a[?pi(x)]",
                  XmlError::UnmatchedEndTagWarning, 1, 16, kUtf8},
        ParseCase{"EndTagMatchesNothing", "<a></b>", "null", XmlError::UnmatchedEndTag, 1, 8, kUtf8},
        ParseCase{"MismatchAcrossLines", "<a>\n  <b>\n</c>", "null", XmlError::UnmatchedEndTag, 3, 5, kUtf8},
        ParseCase{"MissingStartTagName", "<a>< ></a>", "null", XmlError::MissingStartTagName, 1, 7, kUtf8},
        ParseCase{"MissingStartTagNameAtTheEnd", "<a><", "null", XmlError::MissingStartTagName, 1, 5, kUtf8},
        ParseCase{"MissingEndTagName", "<a></ ></a>", "null", XmlError::MissingEndTagName, 1, 8, kUtf8},
        ParseCase{"EndTagWithMoreThanAName", "<a></a b>", "null", XmlError::MissingEndTagName, 1, 9, kUtf8},
        // The end tag repeats the element's name, which its own scan reads
        // otherwise there: "a/" gives way to "a" and "/>", and a quote
        // opens a quoted run that the quote after ">" closes.
        ParseCase{"EndTagRepeatsNameEndingInSlash", "<a/ >x</a/>", "null", XmlError::MissingEndTagName, 1, 12, kUtf8},
        ParseCase{"EndTagRepeatsNameStartingWithQuote", "<\"a>x</\"a>\"", "null", XmlError::MissingEndTagName, 1, 12,
                  kUtf8},
        ParseCase{"EqualSignThenGreaterThan", "<a x=>", "null", XmlError::UnexpectedToken, 1, 7, kUtf8},
        ParseCase{"UnclosedQuoteBeforeTag", "<a x=\"1<b/>", "null", XmlError::UnexpectedToken, 1, 9, kUtf8},
        ParseCase{"PreClosingInLowerCase", "<a><pre>x</pre></a>", "null", XmlError::UnmatchedClearTagEnd, 1, 9, kUtf8},
        ParseCase{"LoneAmpersandInText", "<a>AT&T</a>", "null", XmlError::UnknownCharacterEntity, 1, 10, kUtf8},
        ParseCase{"UnknownReferenceInValue", "<a x=\"&bad;\">", "null", XmlError::UnknownCharacterEntity, 1, 13,
                  kUtf8}),
    CaseName);

// Strings decoded where they stand change the bytes that the position of a
// later error is counted over; the position is that of the text as read.
// A line feed decoded from a reference counts as the characters of the
// reference, not as a line break. A clear section that ends in a lead byte
// whose character takes in its closing ">" and the "&" after it leaves the
// reference there undecoded in the text, so that the count steps over the
// same bytes as in the text read.
INSTANTIATE_TEST_SUITE_P(
    InPlaceDecoding, ParseText,
    testing::Values(ParseCase{"LineFeedFromAReference", "<name>a&#10;b</name><x y=\"z></task>", "null",
                              XmlError::UnmatchedEndTag, 1, 36, kUtf8},
                    ParseCase{"LeadByteBeforeTheClosingOfAClearSection", "<r><!DOCTYPE x\xE0>&amp;b&#233;c</q>",
                              "null", XmlError::UnmatchedEndTag, 1, 32, kUtf8}),
    CaseName);

// Under the UTF-8 table a lead byte takes the bytes after it, "<" and blanks
// included; under the single-byte table every byte stands alone.
INSTANTIATE_TEST_SUITE_P(
    CharacterTables, ParseText,
    testing::Values(
        ParseCase{"LeadByteSwallowsLessThan", "<a>\xC3</a>", "a", XmlError::UnmatchedEndTagWarning, 1, 8, kUtf8},
        ParseCase{"SingleByteBeforeLessThan", "<a>\xC3</a>", "a{\"\xC3\"}", XmlError::NoError, 0, 0, kSingle},
        ParseCase{"LeadByteKeepsTrailingBlank", "<a>x\xC3 </a>", "a{\"x\xC3 \"}", XmlError::NoError, 0, 0, kUtf8},
        ParseCase{"SingleByteLosesTrailingBlank", "<a>x\xC3 </a>", "a{\"x\xC3\"}", XmlError::NoError, 0, 0, kSingle},
        ParseCase{"LeadByteEndsAtTerminator", "<a>\xE0", "a", XmlError::UnmatchedEndTagWarning, 1, 5, kUtf8},
        ParseCase{"MultiByteNameAndColumn", "<\xC3\xA9>\xE2\x82\xAC</x>", "null", XmlError::UnmatchedEndTag, 1, 9,
                  kUtf8}),
    CaseName);

// The table is the parse's own: documents parsed under either table, held
// side by side, keep what their own table made of the same text, and so do
// two scanners that take turns over one text.
TEST(ParseTextTables, ParsesSideBySideEachKeepTheirOwnTable) {
  const char lead[] = "<a>\xC3</a>";
  const char wide[] = "<\xC3\xA9>\xE2\x82\xAC</x>";
  XmlParseResult leadUtf8;
  XmlParseResult leadSingle;
  XmlParseResult wideUtf8;
  XmlParseResult wideSingle;
  const XmlElement first = parseXmlText(lead, Utf8Lengths, &leadUtf8);
  const XmlElement second = parseXmlText(lead, SingleByteLengths, &leadSingle);
  EXPECT_TRUE(parseXmlText(wide, Utf8Lengths, &wideUtf8).isNull());
  EXPECT_TRUE(parseXmlText(wide, SingleByteLengths, &wideSingle).isNull());
  // The lead byte takes the "<" of the end tag with it under UTF-8 only.
  EXPECT_EQ(Describe(first), "a");
  EXPECT_EQ(leadUtf8.code, XmlError::UnmatchedEndTagWarning);
  EXPECT_EQ(leadUtf8.column, 8);
  EXPECT_EQ(Describe(second), "a{\"\xC3\"}");
  EXPECT_EQ(leadSingle.code, XmlError::NoError);
  // Two and three bytes are one column each under UTF-8.
  EXPECT_EQ(wideUtf8.code, XmlError::UnmatchedEndTag);
  EXPECT_EQ(wideUtf8.column, 9);
  EXPECT_EQ(wideSingle.code, XmlError::UnmatchedEndTag);
  EXPECT_EQ(wideSingle.column, 12);

  const char tokens[] = "\xC3<b '\xC3' x";
  XmlScanner byCharacters(tokens, Utf8Lengths);
  XmlScanner byBytes(tokens, SingleByteLengths);
  std::string utf8Tokens;
  std::string byteTokens;
  const auto spell = [&tokens](const XmlTokenRead& token) {
    const std::string text(tokens + token.start, token.length);
    if (token.kind == XmlToken::Word) return "Word:" + text + " ";
    if (token.kind == XmlToken::Quoted) return "Quoted:" + text + " ";
    return token.kind == XmlToken::EndOfInput ? std::string("End") : text + " ";
  };
  for (bool ended = false; !ended;) {
    const XmlTokenRead fromCharacters = readToken(byCharacters);
    const XmlTokenRead fromBytes = readToken(byBytes);
    if (utf8Tokens.empty() || utf8Tokens.back() != 'd') utf8Tokens += spell(fromCharacters);
    if (byteTokens.empty() || byteTokens.back() != 'd') byteTokens += spell(fromBytes);
    ended = fromCharacters.kind == XmlToken::EndOfInput && fromBytes.kind == XmlToken::EndOfInput;
  }
  EXPECT_EQ(utf8Tokens, "Word:\xC3<b Word:'\xC3' Word:x End");
  EXPECT_EQ(byteTokens, "Word:\xC3 < Word:b Quoted:'\xC3' Word:x End");
}

TEST(ParseTextWithoutText, GivesCodeElevenAtLineZero) {
  XmlParseResult result{XmlError::NoError, 4, 4};
  EXPECT_TRUE(parseXmlText(nullptr, Utf8Lengths, &result).isNull());
  EXPECT_EQ(result.code, XmlError::NoElements);
  EXPECT_EQ(result.line, 0);
  EXPECT_EQ(result.column, 0);
}

TEST(ParseTextWithoutRemark, LeavesLineAndColumnAlone) {
  XmlParseResult result{XmlError::UnexpectedToken, 4, 4};
  EXPECT_FALSE(parseXmlText("<a/>", Utf8Lengths, &result).isNull());
  EXPECT_EQ(result.code, XmlError::NoError);
  EXPECT_EQ(result.line, 4);
  EXPECT_EQ(result.column, 4);
}

// Names and short attribute values are stored once per document up to a
// bound, and copied beyond it: either way each element and attribute keeps
// its own name and value, letter case included, and repeats find the stored
// one. Values with references are decoded, never shared undecoded.
TEST(ParseTextNames, ManyDistinctAndRepeatedNamesAndValuesStayExact) {
  std::string text = "<r>";
  std::string tree = "r[";
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 1000; ++i) {
      const std::string name = (i < 500 ? "n" : "N") + std::to_string(i % 500);
      const std::string attribute = (i % 3 == 0 ? "A" : "a") + std::to_string(i % 700);
      const std::string number = std::to_string(i % 600);
      const bool referenced = i % 7 == 0;
      const std::string prefix = i % 5 == 0 ? "a value too long to be shared, number " : "";
      const std::string value = prefix + number + (referenced ? "&amp;" : "");
      text += "<" + name + " " + attribute + "='" + value + "'/>";
      const std::string decoded = referenced ? value.substr(0, value.size() - 5) + "&" : value;
      tree += (tree.back() == '[' ? "" : " ") + name + "(" + attribute + "=\"" + decoded + "\")";
    }
  }
  text += "</r>";
  tree += "]";
  XmlParseResult result;
  EXPECT_EQ(Describe(parseXmlText(text.c_str(), Utf8Lengths, &result)), tree);
  EXPECT_EQ(result.code, XmlError::NoError);
}

}  // namespace

}  // namespace varnolt::xml
