/*
 * Maps a format's name to its ReportFormat by exact match, case included: "CSV" or an empty value
 * gives nullopt.
 */
#include "report/report_format.h"

namespace varnolt::report {

std::optional<ReportFormat> ParseReportFormat(std::string_view value) {
  if (value == "text") return ReportFormat::Text;
  if (value == "csv") return ReportFormat::Csv;
  if (value == "json") return ReportFormat::Json;
  if (value == "html") return ReportFormat::Html;
  return std::nullopt;
}

}  // namespace varnolt::report
