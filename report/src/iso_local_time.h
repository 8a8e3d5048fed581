#pragma once

#include <cstddef>
#include <string_view>

#include <wx/datetime.h>

#include "analysis/local_days.h"
#include "analysis/local_time.h"

namespace varnolt::report {

// A valid instant as ISO 8601 local time with its offset from UTC,
// "2026-09-15T14:30:00+02:00", and its local date, "2026-09-15". The offset
// is the one in force at that instant, so a summer and a winter time stamp
// of one zone carry different offsets; one that is not a whole number of
// minutes is written to the second, "1971-06-01T12:00:00-00:44:30".
class IsoLocalTime {
 public:
  explicit IsoLocalTime(const wxDateTime& instant);
  // The same, with the local days that one composer keeps.
  IsoLocalTime(const wxDateTime& instant, analysis::LocalDays& days);

  std::string_view instant() const { return std::string_view(text_, length_); }
  std::string_view date() const { return std::string_view(text_, dateLength_); }

 private:
  IsoLocalTime(const wxDateTime& instant, const analysis::LocalTime& local);

  // A year beyond four digits keeps its sign and all of its digits.
  char text_[48];
  size_t length_ = 0;
  size_t dateLength_ = 0;
};

}  // namespace varnolt::report
