// The whole report run from an arbitrary document, with an arbitrary column
// count, date bounds, format and report choices; the report itself is
// discarded.
//
// An input is a header of 14 bytes followed by the document:
//   bytes 0-3   the column count, a signed 32-bit little-endian number;
//   byte 4      bit 0 set: a start date is given; bit 1 set: an end date is;
//               bits 2 and 3: the format, 0 text, 1 CSV, 2 JSON, 3 HTML;
//               bit 4 set: the workbook instead;
//   bytes 5-8   the start date, signed 32-bit little-endian seconds from
//               2026-01-01 00:00:00 UTC;
//   bytes 9-12  the end date, the same way;
//   byte 13     bit 0 set: every top-level task is reported; bits 1-2: a
//               history by week (1) or by month (2), none otherwise; bit 3
//               set: a depth is given, bits 4-7 (0 to 15).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <wx/init.h>
#include <wx/log.h>

#include "app/report_run.h"
#include "app/run_settings.h"
#include "base/fatal_message.h"
#include "documented_failures.h"
#include "memory_file.h"
#include "report/report_format.h"

namespace varnolt::fuzz {

using app::RunReport;
using app::RunSettings;
using report::ReportFormat;

namespace {

constexpr size_t kHeaderSize = 14;
constexpr int64_t kDateOrigin = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr ReportFormat kFormats[] = {ReportFormat::Text, ReportFormat::Csv, ReportFormat::Json, ReportFormat::Html};

int32_t ReadInt32(const uint8_t* bytes) {
  const uint32_t value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                         uint32_t{bytes[3]} << 24;
  return static_cast<int32_t>(value);
}

wxDateTime ReadDate(const uint8_t* bytes) {
  return wxDateTime(static_cast<time_t>(kDateOrigin + ReadInt32(bytes)));
}

analysis::HistoryUnit HistoryUnitOf(int bits) {
  using analysis::HistoryUnit;
  return bits == 1 ? HistoryUnit::Week : bits == 2 ? HistoryUnit::Month : HistoryUnit::None;
}

}  // namespace
}  // namespace varnolt::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!wxInitialize()) std::abort();
  // The filter lines would fill the fuzzer's own log.
  wxLog::EnableLogging(false);
  const int null = open("/dev/null", O_WRONLY);
  if (null < 0 || dup2(null, STDOUT_FILENO) < 0) std::abort();
  close(null);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnolt::fuzz;
  if (size < kHeaderSize) return 0;
  static MemoryFile file;
  file.write(data + kHeaderSize, size - kHeaderSize);
  RunSettings settings;
  settings.filePath = file.path();
  settings.columns = ReadInt32(data);
  if (data[4] & 1) settings.startDate = ReadDate(data + 5);
  if (data[4] & 2) settings.endDate = ReadDate(data + 9);
  settings.format = data[4] & 16 ? ReportFormat::Xlsx : kFormats[data[4] >> 2 & 3];
  settings.allTopTasks = (data[13] & 1) != 0;
  settings.history = HistoryUnitOf(data[13] >> 1 & 3);
  if (data[13] & 8) settings.depth = data[13] >> 4;
  try {
    RunReport(settings);
  } catch (const varnolt::FatalMessage& fatal) {
    if (!IsDocumentedFailure(fatal.text, file.path())) std::abort();
  }
  return 0;
}
