#include "report/format_date.h"

namespace varnolt::report {

namespace {

char* WriteTwoDigits(int value, char* out) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

}  // namespace

char* FormatDate(const wxDateTime& date, char* out) {
  const wxDateTime::Tm parts = date.GetTm(wxDateTime::Local);
  const int year = parts.year % 100;
  out = WriteTwoDigits(parts.mon + 1, out);
  *out++ = '/';
  out = WriteTwoDigits(parts.mday, out);
  *out++ = '/';
  return WriteTwoDigits(year < 0 ? year + 100 : year, out);
}

}  // namespace varnolt::report
