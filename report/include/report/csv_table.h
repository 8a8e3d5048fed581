#pragma once

#include <optional>
#include <string_view>

namespace varnolt::report {

// The one table that a CSV report holds: a reader of CSV takes a document
// for one table, so the history and the sums over every top task are each
// a report of their own.
enum class CsvTable {
  Tasks,    // one row a task shown
  History,  // one row a week or month of the history
  Totals,   // the one row of sums over every top task
};

// The table named by a --table value ("tasks", "history" or "totals",
// exactly so); nothing for any other value.
inline std::optional<CsvTable> ParseCsvTable(std::string_view value) {
  if (value == "tasks") return CsvTable::Tasks;
  if (value == "history") return CsvTable::History;
  if (value == "totals") return CsvTable::Totals;
  return std::nullopt;
}

}  // namespace varnolt::report
