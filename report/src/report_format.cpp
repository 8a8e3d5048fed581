/*
 * Matches format names to their enum values and settles which encoding a report is written in.
 */
#include "report/report_format.h"

namespace varnolt::report {

// The match is exact, case included, so "CSV" or an empty text gives no format.
std::optional<ReportFormat> ParseReportFormat(std::string_view value) {
  if (value == "text") return ReportFormat::Text;
  if (value == "csv") return ReportFormat::Csv;
  if (value == "json") return ReportFormat::Json;
  if (value == "html") return ReportFormat::Html;
  if (value == "xlsx") return ReportFormat::Xlsx;
  if (value == "jsonl") return ReportFormat::JsonLines;
  return std::nullopt;
}

TextEncoding WrittenEncoding(ReportFormat format, TextEncoding documentEncoding) {
  return format == ReportFormat::Text ? documentEncoding : TextEncoding::Utf8;
}

}  // namespace varnolt::report
