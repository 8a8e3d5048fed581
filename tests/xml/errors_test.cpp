/*
 * Checks the fixed message of each listed error code and the line and column that locateError
 * works out for a byte offset. Both run as parameterized tests, so a further case is one more
 * entry in a list. Positions depend on the table of character lengths, so each position case names
 * its own.
 */
#include "xml/errors.h"

#include <gtest/gtest.h>

#include "describe.h"
#include "support/xml_error_print.h"

namespace varnolt::xml {

namespace {

struct MessageCase {
  XmlError code;
  const char* message;
};

class XmlErrorMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(XmlErrorMessage, GivesTheTextOfTheCode) {
  EXPECT_STREQ(xmlErrorMessage(GetParam().code), GetParam().message) << testing::PrintToString(GetParam().code);
}

// Codes outside the known ones, negative ones included, must give a text and not read beyond a
// table of messages.
INSTANTIATE_TEST_SUITE_P(
    Codes, XmlErrorMessage,
    testing::Values(MessageCase{XmlError::NoError, "No error"},
                    MessageCase{XmlError::UnmatchedEndTagWarning, "Warning: Unmatched end tag"},
                    MessageCase{XmlError::NoXmlData, "Error: No XML data"},
                    MessageCase{XmlError::MissingEndTagName, "Error: Missing end tag name"},
                    MessageCase{XmlError::UnmatchedEndTag, "Error: Unmatched end tag"},
                    MessageCase{XmlError::FileNotFound, "Error: File not found"},
                    MessageCase{XmlError::FirstTagNotFound, "Error: First Tag not found"},
                    MessageCase{XmlError::UnknownCharacterEntity, "Error: Unknown character entity"},
                    MessageCase{XmlError::UnicodeConversionFailed,
                                "Error: unable to convert between UNICODE and MultiByte chars"},
                    MessageCase{XmlError::Base64BufferTooSmall, "Error: Base64 decode output buffer is too small"},
                    MessageCase{static_cast<XmlError>(22), "Unknown"},
                    MessageCase{static_cast<XmlError>(-1), "Unknown"},
                    MessageCase{static_cast<XmlError>(INT32_MIN), "Unknown"}));

struct PositionCase {
  const char* text;
  size_t offset;
  int32_t line;
  int32_t column;
  const CharLengthTable* table;
};

class LocateError : public testing::TestWithParam<PositionCase> {};

TEST_P(LocateError, CountsLinesAndCharacters) {
  const PositionCase& expected = GetParam();
  const XmlTextPosition place = locateError(expected.text, expected.offset, *expected.table);
  EXPECT_EQ(place.line, expected.line) << expected.text << " at " << expected.offset;
  EXPECT_EQ(place.column, expected.column) << expected.text << " at " << expected.offset;
}

INSTANTIATE_TEST_SUITE_P(Offsets, LocateError,
                         testing::Values(PositionCase{"abc", 0, 1, 1, &Utf8Lengths},
                                         PositionCase{"ab\ncd", 2, 1, 3, &Utf8Lengths},
                                         PositionCase{"ab\ncd", 3, 2, 1, &Utf8Lengths},
                                         PositionCase{"a\r\nb\n\nc", 7, 4, 2, &Utf8Lengths},
                                         PositionCase{"\xC3\xA9x", 2, 1, 2, &Utf8Lengths},
                                         PositionCase{"\xC3\xA9x", 2, 1, 3, &SingleByteLengths},
                                         PositionCase{"\xC3\nx", 3, 1, 3, &Utf8Lengths},
                                         PositionCase{"\xC3\nx", 3, 2, 2, &SingleByteLengths}));

}  // namespace

}  // namespace varnolt::xml
