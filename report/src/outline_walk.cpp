#include "report/outline_walk.h"

#include <optional>

#include "csv_report.h"
#include "html_report.h"
#include "json_report.h"
#include "parallel_blocks.h"
#include "report_writer.h"
#include "summary_report.h"
#include "text_report.h"
#include "xlsx_report.h"

namespace varnolt::report {

namespace {

static_assert(kComposesInParts<TextReport>);
static_assert(kComposesInParts<CsvReport>);
static_assert(kComposesInParts<JsonReport>);
static_assert(kComposesInParts<JsonLinesReport>);
// The page's tree of tasks carries what it opened from task to task.
static_assert(kIsReportWriter<HtmlReport> && !kComposesInParts<HtmlReport>);
// The library writes a sheet's rows in order, from one thread.
static_assert(kIsReportWriter<XlsxReport> && !kComposesInParts<XlsxReport>);

// Each top's tasks in turn, those of the writers that can be composed by
// several threads: most of a large report's time goes into them.
template <typename Report>
void WriteReport(analysis::ReportedOutline& outline, const ReportContext& context, OutputWriter& out,
                 size_t threads) {
  static_assert(kIsReportWriter<Report>);
  Report report(out, context);
  report.begin(outline.tops());
  std::optional<uint32_t> levelWritten;
  while (outline.topsToCome()) {
    const analysis::OutlineFigures top = outline.takeTop();
    if (!outline.selection().handsOutAsShown()) {
      analysis::ForEachSelectedTask(top, outline.selection(), context.flat,
                                    [&](const analysis::ShownTask& task) { report.writeTask(task); });
      continue;
    }
    if constexpr (kComposesInParts<Report>) {
      WriteBlocksInParallel(top, context, out, threads, report, levelWritten);
    } else {
      analysis::ForEachShownTask(top, [&](const analysis::ShownTask& task) { report.writeTask(task); });
    }
  }
  report.finish(outline.tops(), outline.historyRows());
}

}  // namespace

void WalkOutline(analysis::ReportedOutline& outline, const ReportContext& context, ReportFormat format,
                 OutputWriter& out, size_t threads) {
  if (context.summary) return WriteSummaryReport(outline, context, format, out);
  switch (format) {
    case ReportFormat::Text: return WriteReport<TextReport>(outline, context, out, threads);
    case ReportFormat::Csv: return WriteReport<CsvReport>(outline, context, out, threads);
    case ReportFormat::Json: return WriteReport<JsonReport>(outline, context, out, threads);
    case ReportFormat::Html: return WriteReport<HtmlReport>(outline, context, out, threads);
    case ReportFormat::Xlsx: return WriteReport<XlsxReport>(outline, context, out, threads);
    case ReportFormat::JsonLines: return WriteReport<JsonLinesReport>(outline, context, out, threads);
  }
}

}  // namespace varnolt::report
