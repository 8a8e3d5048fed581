#pragma once

#include <optional>
#include <string_view>

#include "report/text_encoding.h"

namespace varnolt::report {

// The form the report is written in.
enum class ReportFormat {
  Text,       // framed blocks cut to the column count, for a console
  Csv,        // one row a task, for spreadsheets
  Json,       // one document, for scripts
  Html,       // one self-contained page, for people
  Xlsx,       // one workbook, for spreadsheets
  JsonLines,  // one JSON object a line, for tools that read a line at a time
};

// The format named by an -o value ("text", "csv", "json", "html", "xlsx" or
// "jsonl", exactly so); nothing for any other value.
std::optional<ReportFormat> ParseReportFormat(std::string_view value);

// The encoding of the bytes that the report in `format` is written in: the
// text form copies the document's texts as they are, the others convert
// them to UTF-8.
TextEncoding WrittenEncoding(ReportFormat format, TextEncoding documentEncoding);

}  // namespace varnolt::report
