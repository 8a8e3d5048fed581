#pragma once

#include <optional>
#include <string_view>

namespace varnolt::report {

// The one table that a CSV report holds: a reader of CSV takes a document
// for one table, so the history, the sums over every top task and the
// forecast are each a report of their own.
enum class CsvTable {
  Tasks,    // one row a task shown
  History,  // one row a week or month of the history
  Totals,   // the one row of sums over every top task
  Forecast, // the one row of the forecast's figures and dates
};

// The table named by a --table value ("tasks", "history", "totals" or
// "forecast", exactly so); nothing for any other value.
inline std::optional<CsvTable> ParseCsvTable(std::string_view value) {
  if (value == "tasks") return CsvTable::Tasks;
  if (value == "history") return CsvTable::History;
  if (value == "totals") return CsvTable::Totals;
  if (value == "forecast") return CsvTable::Forecast;
  return std::nullopt;
}

}  // namespace varnolt::report
