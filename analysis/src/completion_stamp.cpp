#include "completion_stamp.h"

#include <cstring>
#include <string>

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

// The stamp as nearly every file writes it: every field at full width and
// in range. Anything else is left to the dependency's own parser.
bool ReadPlainStamp(const char* text, LocalTime& parts) {
  CalendarDay& date = parts.date;
  date.year = ReadDigits(text, 4);
  if (date.year < 0 || text[4] != '-') return false;
  date.month = ReadDigits(text + 5, 2);
  if (date.month < 1 || date.month > 12 || text[7] != '-') return false;
  date.day = ReadDigits(text + 8, 2);
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month) || text[10] != 'T') return false;
  parts.hour = ReadDigits(text + 11, 2);
  if (parts.hour < 0 || parts.hour > 23 || text[13] != ':') return false;
  parts.minute = ReadDigits(text + 14, 2);
  if (parts.minute < 0 || parts.minute > 59 || text[16] != ':') return false;
  parts.second = ReadDigits(text + 17, 2);
  return parts.second >= 0 && parts.second <= 59;
}

// The fields of the text that the dependency's parser took, written out at
// full width: six numbers between the format's separators, of at most four
// digits for the year and two for the others. False where the text has
// another shape.
bool WidenStamp(wxString::const_iterator begin, wxString::const_iterator end, char (&plain)[20]) {
  const char separators[] = "--T::";
  std::memcpy(plain, "0000-00-00T00:00:00", sizeof plain);
  const int fieldEnds[] = {4, 7, 10, 13, 16, 19};
  int field = 0;
  std::string digits;
  auto writeField = [&]() {
    std::memcpy(plain + fieldEnds[field] - digits.size(), digits.data(), digits.size());
    digits.clear();
  };
  for (auto at = begin; at != end; ++at) {
    const wxUniChar c = *at;
    if (c >= '0' && c <= '9' && digits.size() < (field == 0 ? 4u : 2u)) {
      digits += static_cast<char>(c.GetValue());
    } else if (field < 5 && !digits.empty() && c == separators[field]) {
      writeField();
      ++field;
    } else {
      return false;
    }
  }
  if (field != 5 || digits.empty()) return false;
  writeField();
  return true;
}

// What the dependency's parser reads. The instant it gives for a local time
// that the clocks skip depends on the conversions before it and on today's
// date; its fields do not, so they are read again from the text it took
// wherever they are in range. Where they are not (a 60th second), its own
// reading stands.
bool ReadOtherStamp(const char* stamp, LocalTime& parts) {
  // Byte for byte, so that a tail after the seconds cannot fail a conversion.
  const wxString text = wxString::From8BitData(stamp);
  wxString::const_iterator end;
  wxDateTime parsed;
  if (!parsed.ParseFormat(text, "%Y-%m-%dT%H:%M:%S", wxDefaultDateTime, &end)) return false;
  char plain[20];
  if (!WidenStamp(text.begin(), end, plain) || !ReadPlainStamp(plain, parts))
    parts = LocalTimeOfParsed(parsed);
  return true;
}

}  // namespace

bool ReadCompletionStamp(const char* stamp, LocalTimeConverter& converter,
                         wxDateTime& completedOn) {
  // The dependency's parser converts the text to wide characters and
  // reads it field by field, ten times the work of the whole stamp here.
  LocalTime parts;
  if (!ReadPlainStamp(stamp, parts) && !converter.withDependency([&] { return ReadOtherStamp(stamp, parts); }))
    return false;
  completedOn = converter.instantOf(parts);
  return true;
}

}  // namespace varnolt::analysis
