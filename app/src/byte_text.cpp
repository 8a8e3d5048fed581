#include "byte_text.h"

#include <cstdio>

#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/strconv.h>

namespace varnolt::app {

namespace {

// A byte that is no part of valid UTF-8 becomes a private-use character of
// its own, and only such a character is written back as that byte.
const wxMBConv& ByteConversion() {
  static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
  return conversion;
}

}  // namespace

wxString TextFromBytes(const std::string& bytes) { return wxString(bytes.data(), ByteConversion(), bytes.size()); }

std::string BytesFromText(const wxString& text) {
  const wxScopedCharBuffer bytes = text.mb_str(ByteConversion());
  return std::string(bytes.data(), bytes.length());
}

void WriteMessagesAsBytes() {
  delete wxLog::SetActiveTarget(new wxLogStderr(stderr, ByteConversion()));
  delete wxMessageOutput::Set(new wxMessageOutputStderr(stderr, ByteConversion()));
}

}  // namespace varnolt::app
