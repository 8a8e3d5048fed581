#pragma once

#include <cstdint>
#include <string>

#include <wx/datetime.h>

namespace varnolt::analysis {

// How the completed hours are grouped after the report, if at all.
enum class HistoryUnit { None, Week, Month };

// The reported tasks completed in one week or month.
struct HistoryRow {
  std::string period;          // "2026-W37" (ISO week) or "2026-09"
  wxDateTime firstDay;         // local midnight at the start of its first day
  uint32_t tasks = 0;          // reported tasks completed in it
  double hours = 0;            // their own hours
  double cumulativeHours = 0;  // the sum of `hours` up to and including this row
};

}  // namespace varnolt::analysis
