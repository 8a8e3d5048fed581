#pragma once

#include <string>
#include <string_view>

#include "report/text_encoding.h"

namespace varnolt::report {

// Text from the document or the command line as the page carries it: valid
// UTF-8 in which nothing can open markup, a reference or an attribute, so
// that it is shown as it stands wherever it goes, between tags, inside an
// attribute's quotes or in an SVG title. The control characters that HTML
// does not allow become U+FFFD.
class HtmlText {
 public:
  explicit HtmlText(TextEncoding encoding) : encoding_(encoding) {}

  // The escaped form of `text`, read in this page's encoding; valid until
  // the next call.
  std::string_view escape(std::string_view text) { return escapeAs(text, encoding_); }
  // The same for a text read as UTF-8 whatever the document's encoding.
  std::string_view escapeUtf8(std::string_view text) { return escapeAs(text, TextEncoding::Utf8); }

 private:
  std::string_view escapeAs(std::string_view text, TextEncoding encoding);

  TextEncoding encoding_;
  // Kept from call to call to reuse their memory.
  std::string utf8_;
  std::string escaped_;
};

}  // namespace varnolt::report
