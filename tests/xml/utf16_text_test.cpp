/*
 * Checks looksLikeUtf16, which judges a byte buffer, and encodeUtf16AsUtf8, which turns
 * little-endian units into UTF-8. Both tests are table-driven: each row is one case with its input
 * bytes and the expected answer. The bytes are kept in std::string with explicit lengths wherever
 * they contain zeros, since a plain literal would end at the first one.
 */
#include "utf16_text.h"

#include <gtest/gtest.h>

#include <string>

namespace varnolt::xml {

namespace {

// `count` copies of one little-endian unit.
std::string Units(size_t count, char low, char high) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i) {
    bytes += low;
    bytes += high;
  }
  return bytes;
}

struct UnicodeCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only letters
  // and digits.
  const char* name;
  std::string bytes;
  bool isUtf16;
};

class Utf16Recognition : public testing::TestWithParam<UnicodeCase> {};

TEST_P(Utf16Recognition, TellsUtf16FromOtherText) {
  EXPECT_EQ(looksLikeUtf16(GetParam().bytes.data(), GetParam().bytes.size()), GetParam().isUtf16);
}

// In LittleEndianMark both units have a high byte set, so the mark alone must decide. The limits
// are inclusive: 2200 of 22000 units is exactly a tenth and passes, while 5001 of 20001 is just
// over a quarter and fails.
INSTANTIATE_TEST_SUITE_P(
    Buffers, Utf16Recognition,
    testing::Values(UnicodeCase{"LittleEndianMark", std::string("\xFF\xFE\x3C\x20", 4), true},
                    UnicodeCase{"BigEndianMarkIsNotRecognised", std::string("\xFE\xFF\0<\0a\0>", 8), false},
                    UnicodeCase{"AsciiInUtf16", std::string("<\0a\0/\0>\0", 8), true},
                    UnicodeCase{"MostlyAsciiInUtf16", std::string("<\0\xE9\0\xAC\x20>\0", 8), true},
                    UnicodeCase{"ShortEvenAscii", "ab", false},
                    UnicodeCase{"EvenAsciiSentence", "plain text here!", false},
                    UnicodeCase{"Utf8Text", "<a>\xC3\xA9\xE2\x82\xAC</a>", false},
                    UnicodeCase{"ZeroBytesOnly", std::string(8, '\0'), false},
                    UnicodeCase{"OneByte", "<", false}, UnicodeCase{"Empty", "", false},
                    // Buffers of many blocks, whose answers turn on their last units: a
                    // tenth of the units with a zero low byte, a quarter with a high byte set.
                    UnicodeCase{"LongAsciiInUtf16", Units(20000, 'a', 0), true},
                    UnicodeCase{"LowZeroAtATenth", Units(19800, 'a', 0) + Units(2200, 0, 0), true},
                    UnicodeCase{"LowZeroPastATenth", Units(20000, 'a', 0) + Units(2300, 0, 0), false},
                    UnicodeCase{"HighSetAtAQuarter", Units(15000, 'a', 0) + Units(5000, 0x2D, 0x4E), true},
                    UnicodeCase{"HighSetPastAQuarter", Units(15000, 'a', 0) + Units(5001, 0x2D, 0x4E), false},
                    UnicodeCase{"LongEightBitText", std::string(50000, 'x'), false}),
    [](const testing::TestParamInfo<UnicodeCase>& info) { return info.param.name; });

struct ConversionCase {
  std::string units;  // little-endian
  std::string utf8;
};

class Utf16Encoding : public testing::TestWithParam<ConversionCase> {};

TEST_P(Utf16Encoding, WritesUtf8OfTheMeasuredLength) {
  const ConversionCase& expected = GetParam();
  const size_t units = expected.units.size() / 2;
  // With a null target the call only measures; the second call must return the same length.
  const size_t length = encodeUtf16AsUtf8(expected.units.data(), units, nullptr);
  // The filler makes a write that stops short show up in the comparison below.
  std::string written(length, '?');
  EXPECT_EQ(encodeUtf16AsUtf8(expected.units.data(), units, written.data()), length);
  EXPECT_EQ(written, expected.utf8);
}

// The pair D83D DE00 gives one four-byte character. A surrogate without its partner becomes EF BF
// BD, and the unit beside it is kept. Literals are split before "A" because a hex escape would
// take it as another digit.
INSTANTIATE_TEST_SUITE_P(Units, Utf16Encoding,
                         testing::Values(ConversionCase{std::string("A\0", 2), "A"},
                                         ConversionCase{std::string("\xE9\0", 2), "\xC3\xA9"},
                                         ConversionCase{std::string("\xAC\x20", 2), "\xE2\x82\xAC"},
                                         ConversionCase{std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
                                         ConversionCase{std::string("\x00\xD8" "A\0", 4), "\xEF\xBF\xBD" "A"},
                                         ConversionCase{std::string("A\0\x00\xDC", 4), "A\xEF\xBF\xBD"},
                                         ConversionCase{std::string("\x00\xD8", 2), "\xEF\xBF\xBD"},
                                         ConversionCase{"", ""}));

}  // namespace

}  // namespace varnolt::xml
