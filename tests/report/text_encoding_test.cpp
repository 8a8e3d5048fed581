// Document text made valid UTF-8: passed through, repaired, or converted
// from the single-byte code page.
#include "report/text_encoding.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <random>
#include <string>

namespace varnolt::report {
namespace {

struct Conversion {
  const char* name;
  TextEncoding encoding;
  std::string input;
  std::string expected;
};

void PrintTo(const Conversion& conversion, std::ostream* os) { *os << conversion.name; }

const std::string kBad = "\xef\xbf\xbd";  // U+FFFD

class ToUtf8 : public ::testing::TestWithParam<Conversion> {};

TEST_P(ToUtf8, GivesTheExpectedBytes) {
  std::string out = "kept:";
  AppendUtf8(GetParam().input, GetParam().encoding, out);
  EXPECT_EQ(out, "kept:" + GetParam().expected);
}

const TextEncoding kUtf8 = TextEncoding::Utf8;
const TextEncoding kCp1252 = TextEncoding::Windows1252;

INSTANTIATE_TEST_SUITE_P(
    TextEncoding, ToUtf8,
    ::testing::Values(
        Conversion{"Empty", kUtf8, "", ""},
        Conversion{"Ascii", kUtf8, "plain, \"quoted\" <&>\r\n", "plain, \"quoted\" <&>\r\n"},
        Conversion{"EveryLength", kUtf8, "\x41\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\x41\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        Conversion{"HighestCodePoint", kUtf8, "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        Conversion{"LoneContinuation", kUtf8, "a\x80z", "a" + kBad + "z"},
        Conversion{"Windows1252ByteReadAsUtf8", kUtf8, "caf\xe9!", "caf" + kBad + "!"},
        Conversion{"NeverALead", kUtf8, "\xc0\xc1\xf5\xff", kBad + kBad + kBad + kBad},
        // A sequence cut short is one replacement, and what cut it is read anew.
        Conversion{"CutByAnAsciiByte", kUtf8, "\xe2\x82z", kBad + "z"},
        Conversion{"CutByANewLead", kUtf8, "\xe2\xc3\xa9", kBad + "\xc3\xa9"},
        Conversion{"CutAtTheEnd", kUtf8, "ok\xf0\x9f\x98", "ok" + kBad},
        // Overlong forms, surrogates and code points past U+10FFFF fail at
        // their second byte: each byte is a replacement of its own.
        Conversion{"OverlongSlash", kUtf8, "\xe0\x80\xaf", kBad + kBad + kBad},
        Conversion{"Surrogate", kUtf8, "\xed\xa0\x80", kBad + kBad + kBad},
        Conversion{"BeyondUnicode", kUtf8, "\xf4\x90\x80\x80", kBad + kBad + kBad + kBad},
        Conversion{"CodePageAscii", kCp1252, "plain <&>", "plain <&>"},
        Conversion{"CodePageLatin", kCp1252, "caf\xe9 \xa0\xff", "caf\xc3\xa9 \xc2\xa0\xc3\xbf"},
        Conversion{"CodePageEuroQuotesDashes", kCp1252, "\x80\x96\x84\x9f", "\xe2\x82\xac\xe2\x80\x93\xe2\x80\x9e\xc5\xb8"},
        Conversion{"CodePageUndefined", kCp1252, "\x81\x8d\x8f\x90\x9d", kBad + kBad + kBad + kBad + kBad},
        // Valid UTF-8 read with the single-byte table is two characters.
        Conversion{"CodePageOfUtf8Bytes", kCp1252, "\xc3\xa9", "\xc3\x83\xc2\xa9"}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

// Whether the C library's converter reads `text` as UTF-8 to its end; it
// refuses overlong forms, surrogates and code points past U+10FFFF.
bool IsValidUtf8(const std::string& text) {
  const iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
  std::string in = text;
  std::string out(4 * text.size() + 4, '\0');
  char* inBytes = in.data();
  char* outBytes = out.data();
  size_t inLeft = in.size();
  size_t outLeft = out.size();
  const size_t converted = iconv(converter, &inBytes, &inLeft, &outBytes, &outLeft);
  iconv_close(converter);
  return converted != static_cast<size_t>(-1) && inLeft == 0;
}

// Random bytes, mostly high ones: whatever goes in, valid UTF-8 comes out,
// and valid UTF-8 that goes in comes out unchanged.
TEST(TextEncoding, AnyBytesGiveValidUtf8) {
  std::mt19937 random(20260915);
  std::uniform_int_distribution<int> byte(0x60, 0xff);
  std::uniform_int_distribution<size_t> length(0, 12);
  int unchanged = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string input(length(random), ' ');
    for (char& c : input) c = static_cast<char>(byte(random));
    for (const TextEncoding encoding : {kUtf8, kCp1252}) {
      std::string out;
      AppendUtf8(input, encoding, out);
      ASSERT_TRUE(IsValidUtf8(out)) << testing::PrintToString(input);
    }
    if (!IsValidUtf8(input)) continue;
    std::string out;
    AppendUtf8(input, kUtf8, out);
    ASSERT_EQ(out, input);
    ++unchanged;
  }
  // Short random texts are valid often enough for the second half to count.
  EXPECT_GT(unchanged, 1000);
}

}  // namespace
}  // namespace varnolt::report
