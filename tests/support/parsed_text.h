#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/xml_error_print.h"
#include "xml/parser.h"

namespace varnolt::support {

// The document of a UTF-8 text that a test holds to be well formed; a fault
// of its parse fails the test.
inline xml::XmlElement ParsedText(const std::string& text) {
  xml::XmlParseResult result;
  const xml::XmlElement root = xml::parseXmlText(text.c_str(), xml::Utf8Lengths, &result);
  EXPECT_EQ(result.code, xml::XmlError::NoError);
  return root;
}

}  // namespace varnolt::support
