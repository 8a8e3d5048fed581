#include "completion_stamp.h"

namespace varnolt::analysis {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number written by `count` digits at `text`, or -1 when one of them is
// no digit.
int ReadDigits(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

struct StampParts {
  int year, month, day, hour, minute, second;
};

// The stamp as nearly every file writes it: every field at full width and
// in range. Anything else is left to the dependency's own parser.
bool ReadPlainStamp(const char* text, StampParts& parts) {
  parts.year = ReadDigits(text, 4);
  if (parts.year < 0 || text[4] != '-') return false;
  parts.month = ReadDigits(text + 5, 2);
  if (parts.month < 1 || parts.month > 12 || text[7] != '-') return false;
  parts.day = ReadDigits(text + 8, 2);
  const auto month = static_cast<wxDateTime::Month>(parts.month - 1);
  if (parts.day < 1 || parts.day > wxDateTime::GetNumberOfDays(month, parts.year) || text[10] != 'T') return false;
  parts.hour = ReadDigits(text + 11, 2);
  if (parts.hour < 0 || parts.hour > 23 || text[13] != ':') return false;
  parts.minute = ReadDigits(text + 14, 2);
  if (parts.minute < 0 || parts.minute > 59 || text[16] != ':') return false;
  parts.second = ReadDigits(text + 17, 2);
  return parts.second >= 0 && parts.second <= 59;
}

}  // namespace

bool ReadCompletionStamp(const char* stamp, wxDateTime& completedOn) {
  // The dependency's parser converts the text to wide characters and
  // reads it field by field, ten times the work of the whole stamp here;
  // both end in the same local-time conversion.
  StampParts parts;
  if (ReadPlainStamp(stamp, parts)) {
    completedOn.Set(static_cast<wxDateTime::wxDateTime_t>(parts.day), static_cast<wxDateTime::Month>(parts.month - 1),
                    parts.year, static_cast<wxDateTime::wxDateTime_t>(parts.hour),
                    static_cast<wxDateTime::wxDateTime_t>(parts.minute),
                    static_cast<wxDateTime::wxDateTime_t>(parts.second));
    return true;
  }
  // Byte for byte, so that a tail after the seconds cannot fail a conversion.
  const wxString text = wxString::From8BitData(stamp);
  wxString::const_iterator end;
  return completedOn.ParseFormat(text, "%Y-%m-%dT%H:%M:%S", wxDefaultDateTime, &end);
}

}  // namespace varnolt::analysis
