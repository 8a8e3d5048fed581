#pragma once

#include <ctime>
#include <string>

#include <wx/datetime.h>

namespace varnolt::support {

// An instant as UTC text, "2026-03-08T07:00:00Z", read by the C library
// alone, so that an expectation does not lean on the code it checks.
inline std::string UtcText(const wxDateTime& instant) {
  const time_t seconds = static_cast<time_t>(instant.GetValue().GetValue() / 1000);
  struct tm parts;
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace varnolt::support
