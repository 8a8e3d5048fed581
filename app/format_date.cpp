/*
 * Formats a date in local time with the locale's date pattern.
 */
#include "app/format_date.h"

wxString FormatDate(const wxDateTime& date) {
  return date.Format("%x", wxDateTime::Local);
}
