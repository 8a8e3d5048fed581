#pragma once

#include <optional>
#include <string_view>

namespace varnolt::report {

// The form the report is written in.
enum class ReportFormat {
  Text,  // framed blocks cut to the column count, for a console
  Csv,   // one row a task, for spreadsheets
  Json,  // one document, for scripts
  Html,  // one self-contained page, for people
};

// The format named by an -o value ("text", "csv", "json" or "html", exactly
// so); nothing for any other value.
std::optional<ReportFormat> ParseReportFormat(std::string_view value);

}  // namespace varnolt::report
