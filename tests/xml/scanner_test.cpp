/*
 * Checks how the scanner cuts text into tokens, where it stands after each one, and how a name is
 * compared with an end tag. The token cases are written as one string per text, built by reading
 * until the end of input, so that a wrong kind, a wrong length or a missing token all show as a
 * difference. The position cases call the reader directly, because a joined string cannot show
 * which blanks were consumed.
 */
#include "scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "describe.h"

namespace varnolt::xml {

namespace {

// The tokens of a text up to its end, each with its text.
std::string TokensOf(const char* text, const CharLengthTable& table = Utf8Lengths) {
  XmlScanner scanner(text, table);
  std::string out;
  for (;;) {
    const XmlTokenRead token = readToken(scanner);
    if (!out.empty()) out += ' ';
    const std::string spelled(text + token.start, token.length);
    switch (token.kind) {
      case XmlToken::Word: out += "Word:" + spelled; break;
      case XmlToken::Quoted: out += "Quoted:" + spelled; break;
      // The opening comes from the kind found, not from the text, so "<!doctype" is spelled
      // "<!DOCTYPE" here and the case shows which kind was matched.
      case XmlToken::ClearOpening: out += std::string("Clear:") + token.clearKind->opening; break;
      case XmlToken::EndOfInput: return out + "End";
      default: out += spelled; break;
    }
  }
}

struct TokenCase {
  const char* text;
  const char* tokens;
};

class ReadToken : public testing::TestWithParam<TokenCase> {};

TEST_P(ReadToken, SplitsTheText) {
  EXPECT_EQ(TokensOf(GetParam().text), GetParam().tokens) << GetParam().text;
}

// A slash belongs to a word unless ">" follows it: in "/x a/>//>" the first slash starts the word
// "/x", "a" stops before "/>", and of the last two slashes one is a word and the other opens the
// final "/>".
INSTANTIATE_TEST_SUITE_P(
    Tokens, ReadToken,
    testing::Values(TokenCase{"a=\"x y\" b='y'", "Word:a = Quoted:\"x y\" Word:b = Quoted:'y' End"},
                    TokenCase{"'x\"y' \"", "Quoted:'x\"y' Word:\" End"},
                    TokenCase{"\"open <a", "Word:\"open < Word:a End"},
                    TokenCase{"a=b>c", "Word:a = Word:b > Word:c End"},
                    TokenCase{"/x a/>//>", "Word:/x Word:a /> Word:/ /> End"},
                    TokenCase{"</a><?b?>", "</ Word:a > <? Word:b? > End"},
                    TokenCase{"?>!x&amp;", "Word:? > Word:!x&amp; End"},
                    TokenCase{"<!doctype x>", "Clear:<!DOCTYPE Word:x > End"},
                    TokenCase{"<![cdata[<Pre><sCrIpT><!--", "Clear:<![CDATA[ Clear:<PRE> Clear:<Script> Clear:<!-- End"},
                    TokenCase{"<!- <PR", "< Word:!- < Word:PR End"},
                    TokenCase{"", "End"}));

TEST(ReadToken, StepsOverWholeCharactersOfTheTable) {
  EXPECT_EQ(TokensOf("\xC3<b \xC3\"x\"", Utf8Lengths), "Word:\xC3<b Word:\xC3\"x\" End");
  EXPECT_EQ(TokensOf("'\xC3' x", Utf8Lengths), "Word:'\xC3' Word:x End");
  EXPECT_EQ(TokensOf("\xC3<b", SingleByteLengths), "Word:\xC3 < Word:b End");
  EXPECT_EQ(TokensOf("'\xC3' x", SingleByteLengths), "Quoted:'\xC3' Word:x End");
}

TEST(ReadToken, NeverPassesTheTerminator) {
  // The literal is split because "a" would otherwise be read as a further hex digit. The lead byte
  // asks for three bytes but only "a" is left, so the word ends at offset 3.
  const char text[] = "x\xE0" "a";
  XmlScanner scanner(text, Utf8Lengths);
  const XmlTokenRead word = readToken(scanner);
  EXPECT_EQ(word.kind, XmlToken::Word);
  EXPECT_EQ(word.length, 3u);
  EXPECT_EQ(scanner.position, 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(readToken(scanner).kind, XmlToken::EndOfInput);
    EXPECT_EQ(scanner.position, 3u);
  }
}

// "ab" covers offsets 0 and 1 and its reading also consumes the blank at 2. The next read skips
// the blank at 3 and finds "c" at 4.
TEST(ReadToken, WordTakesTheBlankThatEndsIt) {
  XmlScanner scanner("ab  c", Utf8Lengths);
  readToken(scanner);
  EXPECT_EQ(scanner.position, 3u);
  const XmlTokenRead next = readToken(scanner);
  EXPECT_EQ(next.start, 4u);
  EXPECT_EQ(scanner.position, 5u);
}

struct EndTagCase {
  const char* name;
  const char* place;
  bool matches;
};

class EndTagMatches : public testing::TestWithParam<EndTagCase> {};

TEST_P(EndTagMatches, ComparesNameAndDelimiter) {
  EXPECT_EQ(endTagMatches(GetParam().name, GetParam().place), GetParam().matches) << GetParam().place;
}

// The whole name must match and a delimiter must follow: "tasks>" fails for "task" because "s" is
// no delimiter, and "a?" fails because a question mark does not end a name.
INSTANTIATE_TEST_SUITE_P(Names, EndTagMatches,
                         testing::Values(EndTagCase{"task", "TASK>", true}, EndTagCase{"task", "tasks>", false},
                                         EndTagCase{"tasks", "task>", false}, EndTagCase{"task", "task >", true},
                                         EndTagCase{"task", "task/>", true}, EndTagCase{"a", "a=", true},
                                         EndTagCase{"a", "a<", true}, EndTagCase{"a", "a\n", true},
                                         EndTagCase{"a", "a?", false}, EndTagCase{nullptr, "a>", false}));

}  // namespace

}  // namespace varnolt::xml
