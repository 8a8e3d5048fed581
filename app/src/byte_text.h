#pragma once

#include <string>

#include <wx/string.h>

namespace varnolt::app {

// The program's text is bytes: the arguments, the path and the outside input
// that messages quote. The dependency holds text as wide characters. This
// conversion gives every byte back after the round trip, whatever the
// locale: valid UTF-8 reads as its characters, and each byte outside it
// stands for itself.
wxString TextFromBytes(const std::string& bytes);
std::string BytesFromText(const wxString& text);

// Has the log and the dependency's own message output write text as the
// bytes it was read from, so that a message shows a path unchanged.
void WriteMessagesAsBytes();

}  // namespace varnolt::app
