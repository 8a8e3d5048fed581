#include "report/format_date.h"

#include "analysis/local_time.h"

namespace varnolt::report {

namespace {

char* WriteTwoDigits(int value, char* out) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

}  // namespace

char* FormatDate(const wxDateTime& date, char* out) {
  // The local time of the zone data that made the instant: the dependency's
  // own knows no daylight-saving time before 1970 or after 2037.
  return FormatDate(varnolt::analysis::LocalTimeAt(date).date, out);
}

char* FormatDate(const analysis::CalendarDay& day, char* out) {
  const int year = day.year % 100;
  out = WriteTwoDigits(day.month, out);
  *out++ = '/';
  out = WriteTwoDigits(day.day, out);
  *out++ = '/';
  return WriteTwoDigits(year < 0 ? year + 100 : year, out);
}

}  // namespace varnolt::report
