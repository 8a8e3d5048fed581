#include "iso_local_time.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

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

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The local time's distance from UTC: the local fields read as if they
// were UTC, less the instant itself, both in whole seconds.
int64_t OffsetSeconds(const wxDateTime& instant, const wxDateTime::Tm& local) {
  const int64_t localSeconds =
      DaysFromCivil(local.year, local.mon + 1, local.mday) * 86400 + local.hour * 3600 + local.min * 60 + local.sec;
  const int64_t milliseconds = instant.GetValue().GetValue();
  const int64_t seconds = milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
  return localSeconds - seconds;
}

}  // namespace

IsoLocalTime::IsoLocalTime(const wxDateTime& instant) {
  const wxDateTime::Tm local = instant.GetTm(wxDateTime::Local);
  char* out = WriteYear(local.year, text_);
  *out++ = '-';
  out = WriteDigits(local.mon + 1, 2, out);
  *out++ = '-';
  out = WriteDigits(local.mday, 2, out);
  dateLength_ = static_cast<size_t>(out - text_);
  *out++ = 'T';
  out = WriteDigits(local.hour, 2, out);
  *out++ = ':';
  out = WriteDigits(local.min, 2, out);
  *out++ = ':';
  out = WriteDigits(local.sec, 2, out);
  const int64_t offset = OffsetSeconds(instant, local);
  *out++ = offset < 0 ? '-' : '+';
  const int64_t minutes = std::llabs(offset) / 60;
  out = WriteDigits(minutes / 60, 2, out);
  *out++ = ':';
  out = WriteDigits(minutes % 60, 2, out);
  length_ = static_cast<size_t>(out - text_);
}

}  // namespace varnolt::report
