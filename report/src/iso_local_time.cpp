#include "iso_local_time.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "analysis/calendar_day.h"
#include "analysis/local_days.h"
#include "analysis/local_time.h"

namespace varnolt::report {
namespace {

char* WriteDigits(int64_t value, int width, char* out) {
  for (int place = width - 1; place >= 0; --place, value /= 10) out[place] = static_cast<char>('0' + value % 10);
  return out + width;
}

char* WriteYear(int year, char* out) {
  if (year >= 0 && year <= 9999) return WriteDigits(year, 4, out);
  if (year > 0) *out++ = '+';
  return std::to_chars(out, out + 12, year).ptr;
}

// The local time's distance from UTC: the local fields read as if they
// were UTC, less the instant itself, both in whole seconds.
int64_t OffsetSeconds(const wxDateTime& instant, const analysis::LocalTime& local) {
  const int64_t localSeconds = analysis::DayNumberOf(local.date) * 86400 + int64_t{local.hour} * 3600 +
                               int64_t{local.minute} * 60 + local.second;
  const int64_t milliseconds = instant.GetValue().GetValue();
  const int64_t seconds = milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
  return localSeconds - seconds;
}

// "+02:00"; an offset of local mean time, such as Monrovia's until 1972,
// keeps its seconds, "-00:44:30": cut to minutes it would name another
// instant.
char* WriteOffset(int64_t offset, char* out) {
  *out++ = offset < 0 ? '-' : '+';
  const int64_t seconds = std::llabs(offset);
  out = WriteDigits(seconds / 3600, 2, out);
  *out++ = ':';
  out = WriteDigits(seconds / 60 % 60, 2, out);
  if (seconds % 60 == 0) return out;
  *out++ = ':';
  return WriteDigits(seconds % 60, 2, out);
}

}  // namespace

// The zone data that the completion stamps were read by, as the text
// report's dates show it: the dependency's own conversion knows no summer
// time before 1970 or after 2037.
IsoLocalTime::IsoLocalTime(const wxDateTime& instant) : IsoLocalTime(instant, analysis::LocalTimeAt(instant)) {}

IsoLocalTime::IsoLocalTime(const wxDateTime& instant, analysis::LocalDays& days)
    : IsoLocalTime(instant, days.timeOf(instant)) {}

IsoLocalTime::IsoLocalTime(const wxDateTime& instant, const analysis::LocalTime& local) {
  char* out = WriteYear(local.date.year, text_);
  *out++ = '-';
  out = WriteDigits(local.date.month, 2, out);
  *out++ = '-';
  out = WriteDigits(local.date.day, 2, out);
  dateLength_ = static_cast<size_t>(out - text_);
  *out++ = 'T';
  out = WriteDigits(local.hour, 2, out);
  *out++ = ':';
  out = WriteDigits(local.minute, 2, out);
  *out++ = ':';
  out = WriteDigits(local.second, 2, out);
  out = WriteOffset(OffsetSeconds(instant, local), out);
  length_ = static_cast<size_t>(out - text_);
}

}  // namespace varnolt::report
