// A document keeps its attributes as offsets into its text, or as pointers
// when the text is too long for offsets. Both forms read back the same
// attributes: bare ones, empty values, decoded values, and values decoded
// outside the text, which happens after a clear section whose content ends
// in the first byte of a character of the table in force.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "describe.h"
#include "parse_loop.h"
#include "scanner.h"
#include "support/xml_error_print.h"
#include "tree_builder.h"
#include "xml/char_lengths.h"
#include "xml/input_buffer.h"

namespace varnolt::xml {

namespace {

std::string ParseInForm(const std::string& text, bool attributesAsOffsets) {
  InputBuffer buffer;
  if (!buffer.reserve(text.size())) return "no memory";
  std::memcpy(buffer.data(), text.data(), text.size());
  buffer.resize(text.size());
  XmlScanner scanner(buffer.data(), Utf8Lengths);
  XmlElement root;
  {
    XmlTreeBuilder tree(std::move(buffer), 0, SIZE_MAX, attributesAsOffsets);
    parseElementBody(tree, scanner);
    EXPECT_EQ(scanner.error, XmlError::NoError) << text;
    root = tree.finish();
  }
  return Describe(root);
}

struct FormCase {
  const char* text;
  const char* tree;
};

TEST(AttributeForms, ReadBackTheSameAttributes) {
  const FormCase cases[] = {
      {"<r a='1' b c=\"x&amp;y\" d=''/>", "#root[r(a=\"1\" b c=\"x&y\" d=\"\")]"},
      {"<r><t v='a&amp;b' w='c' x/></r>", "#root[r[t(v=\"a&b\" w=\"c\" x)]]"},
      {"<r><!--\xC3--><t v='a&amp;b' w='c&#65;' x/><u y='&lt;'/></r>",
       "#root[r{<!--\xC3-->}[t(v=\"a&b\" w=\"cA\" x) u(y=\"<\")]]"},
  };
  for (const FormCase& item : cases) {
    EXPECT_EQ(ParseInForm(item.text, true), item.tree) << item.text;
    EXPECT_EQ(ParseInForm(item.text, false), item.tree) << item.text;
  }
}

}  // namespace

}  // namespace varnolt::xml
