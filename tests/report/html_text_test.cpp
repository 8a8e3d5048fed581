// Document text on the page: escaped for every place it goes, valid UTF-8
// whatever the document's bytes, without the controls HTML forbids.
#include "html_text.h"

#include <gtest/gtest.h>

#include <string>

namespace varnolt::report {
namespace {


struct Case {
  const char* what;
  TextEncoding encoding;
  std::string text;
  std::string escaped;
};

const Case kCases[] = {
    {"a script", TextEncoding::Utf8, "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"a way out of an attribute", TextEncoding::Utf8, "\"><img src=x onerror=alert(1)>",
     "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
    {"single quotes", TextEncoding::Utf8, "it's", "it&#39;s"},
    {"an ampersand that looks like a reference", TextEncoding::Utf8, "R&amp;D &#60;", "R&amp;amp;D &amp;#60;"},
    {"the end of a CDATA section", TextEncoding::Utf8, "]]>", "]]&gt;"},
    {"an empty text", TextEncoding::Utf8, "", ""},
    {"white space stays", TextEncoding::Utf8, "a\tb\nc\rd", "a\tb\nc\rd"},
    {"C0 controls and DEL", TextEncoding::Utf8, std::string("a\x01" "b\x1f" "c\x7f" "d\0e", 9),
     "a\xef\xbf\xbd" "b\xef\xbf\xbd" "c\xef\xbf\xbd" "d\xef\xbf\xbd" "e"},
    {"a C1 control, and the no-break space after the C1 range", TextEncoding::Utf8, "a\xc2\x85" "b\xc2\xa0" "c",
     "a\xef\xbf\xbd" "b\xc2\xa0" "c"},
    {"UTF-8 letters pass", TextEncoding::Utf8, "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x94\xa7",
     "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x94\xa7"},
    {"bytes that are not UTF-8", TextEncoding::Utf8, "a\xff" "b\xc3" "<", "a\xef\xbf\xbd" "b\xef\xbf\xbd" "&lt;"},
    {"Windows-1252 quotes, euro and letters", TextEncoding::Windows1252, "\x93" "caf\xe9" "\x94 \x80 <",
     "\xe2\x80\x9c" "caf\xc3\xa9" "\xe2\x80\x9d \xe2\x82\xac &lt;"},
};

TEST(HtmlText, EscapesEveryTextForEveryPlaceOnThePage) {
  for (const Case& c : kCases) {
    HtmlText text(c.encoding);
    EXPECT_EQ(std::string(text.escape(c.text)), c.escaped) << c.what;
  }
}

// The file name comes from the command line: it is UTF-8 even when the
// document is Windows-1252.
TEST(HtmlText, ReadsTheFileNameAsUtf8WhateverTheDocument) {
  HtmlText text(TextEncoding::Windows1252);
  EXPECT_EQ(std::string(text.escapeUtf8("\xc3\xa9t\xc3\xa9&\x93.xml")), "\xc3\xa9t\xc3\xa9&amp;\xef\xbf\xbd.xml");
  EXPECT_EQ(std::string(text.escape("\xc3\xa9")), "\xc3\x83\xc2\xa9");
}

// Each call starts afresh: nothing of a longer text before it stays.
TEST(HtmlText, ForgetsTheTextBefore) {
  HtmlText text(TextEncoding::Utf8);
  EXPECT_EQ(std::string(text.escape("<a long text before>")), "&lt;a long text before&gt;");
  EXPECT_EQ(std::string(text.escape("b")), "b");
}

}  // namespace
}  // namespace varnolt::report
