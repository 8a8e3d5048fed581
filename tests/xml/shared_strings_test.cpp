// Names and short values are stored once per document and found again by
// their bytes. Strings that land together in the store, one a prefix of the
// other, must each read back as written, whichever comes first: "1", "1026"
// and "1758" share a place today, as do "task", "taskka" and "taskyk",
// "note" and "notexp", and "t" and "tki". Should the store change, these
// stay plain read-back cases.
#include <gtest/gtest.h>

#include <string>

#include "describe.h"
#include "support/xml_error_print.h"
#include "xml/parser.h"

namespace varnolt::xml {

namespace {

struct ReadBackCase {
  const char* name;
  const char* text;
  const char* tree;
};

class SharedStrings : public testing::TestWithParam<ReadBackCase> {};

TEST_P(SharedStrings, ReadBackExactly) {
  XmlParseResult result;
  EXPECT_EQ(Describe(parseXmlText(GetParam().text, Utf8Lengths, &result)), GetParam().tree);
  EXPECT_EQ(result.code, XmlError::NoError);
}

INSTANTIATE_TEST_SUITE_P(
    PrefixPairs, SharedStrings,
    testing::Values(
        ReadBackCase{"ValueAfterItsExtension", "<r><t e='1758'/><t e='1'/></r>", "r[t(e=\"1758\") t(e=\"1\")]"},
        ReadBackCase{"ValueBeforeItsExtension", "<r><t e='1'/><t e='1758'/></r>", "r[t(e=\"1\") t(e=\"1758\")]"},
        ReadBackCase{"ThreeValuesInOneElement", "<t a='1026' b='1' c='1758' d='1'/>",
                     "t(a=\"1026\" b=\"1\" c=\"1758\" d=\"1\")"},
        ReadBackCase{"ElementNameAfterItsExtension", "<r><taskka/><task/></r>", "r[taskka task]"},
        ReadBackCase{"ElementNameBeforeItsExtension", "<r><task/><taskka/><taskyk/></r>", "r[task taskka taskyk]"},
        ReadBackCase{"AttributeNameAfterItsExtension", "<r tki='1' t='2'/>", "r(tki=\"1\" t=\"2\")"},
        ReadBackCase{"AttributeNameBeforeItsExtension", "<r t='1' tki='2'/>", "r(t=\"1\" tki=\"2\")"},
        ReadBackCase{"ElementAndAttributeName", "<notexp note='x'><note notexp='y'/></notexp>",
                     "notexp(note=\"x\")[note(notexp=\"y\")]"}),
    [](const testing::TestParamInfo<ReadBackCase>& info) { return std::string(info.param.name); });

// The case that matters to the report: a sub-task's effort is its own, not
// that of the task before it.
TEST(SharedStringsInAnOutline, EachTaskKeepsItsOwnEffort) {
  const XmlElement outline = parseXmlText(
      "<outline><task effort='1758'><name>big</name><task effort='1'><name>small</name></task></task>"
      "<task effort='1'/><task effort='1758'/></outline>", Utf8Lengths);
  const XmlElement big = outline.childAt(0);
  EXPECT_STREQ(big.valueOf("effort"), "1758");
  EXPECT_STREQ(big.childNamed("task").valueOf("effort"), "1");
  EXPECT_STREQ(outline.childAt(1).valueOf("effort"), "1");
  EXPECT_STREQ(outline.childAt(2).valueOf("effort"), "1758");
}

}  // namespace

}  // namespace varnolt::xml
