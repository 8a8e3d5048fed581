#include "report/outline_walk.h"

#include <optional>

#include "analysis/date_filter.h"
#include "analysis/history.h"
#include "base/cpus_here.h"
#include "csv_report.h"
#include "html_report.h"
#include "json_report.h"
#include "parallel_blocks.h"
#include "text_report.h"

namespace varnolt::report {

using analysis::OutlineFigures;
using analysis::TaskDefaults;

namespace {

template <typename Report>
void WriteReport(const std::vector<OutlineFigures>& read, const TaskDefaults& defaults, const ReportContext& context,
                 Report&& report) {
  const bool withHistory = context.history != analysis::HistoryUnit::None;
  analysis::HistoryTally history(context.history);
  const auto writeTop = [&](const OutlineFigures& top) {
    analysis::ForEachShownTask(top, [&](const analysis::ShownTask& task) {
      report.writeTask(task);
      if (withHistory && task.figures.completedOn.IsValid())
        history.add(task.figures.completedOn, task.figures.hoursNeeded);
    });
  };
  for (size_t index = 0; index < context.tops.size(); ++index) {
    if (index < read.size()) {
      writeTop(read[index]);
    } else {
      writeTop(analysis::ComputeTaskFigures(context.tops[index].task, defaults, ShownTasks(context)));
    }
  }
  report.finish(withHistory ? history.rows() : std::vector<analysis::HistoryRow>());
}

// A report without a history, its tasks read and composed by several
// threads: most of a large report's time goes into them.
template <typename Report>
void WriteComposedReport(const std::vector<OutlineFigures>& read, const TaskDefaults& defaults,
                         const ReportContext& context, OutputWriter& out, Report&& report) {
  const size_t threads = ThreadsPerStage();
  std::optional<uint32_t> levelWritten;
  for (size_t index = 0; index < context.tops.size(); ++index) {
    if (index < read.size()) {
      WriteBlocksInParallel(read[index], context, out, threads, report, levelWritten);
    } else {
      WriteBlocksInParallel(analysis::ComputeTaskFigures(context.tops[index].task, defaults, ShownTasks(context)),
                            context, out, threads, report, levelWritten);
    }
  }
  report.finish({});
}

}  // namespace

void WalkOutline(const std::vector<OutlineFigures>& read, const TaskDefaults& defaults, const ReportContext& context,
                 ReportFormat format, OutputWriter& out) {
  switch (format) {
    case ReportFormat::Text:
      if (context.history == analysis::HistoryUnit::None)
        return WriteComposedReport(read, defaults, context, out, TextReport(out, context));
      return WriteReport(read, defaults, context, TextReport(out, context));
    case ReportFormat::Csv:
      if (context.history == analysis::HistoryUnit::None)
        return WriteComposedReport(read, defaults, context, out, CsvReport(out, context));
      return WriteReport(read, defaults, context, CsvReport(out, context));
    case ReportFormat::Json:
      if (context.history == analysis::HistoryUnit::None)
        return WriteComposedReport(read, defaults, context, out, JsonReport(out, context));
      return WriteReport(read, defaults, context, JsonReport(out, context));
    case ReportFormat::Html:
      return WriteReport(read, defaults, context, HtmlReport(out, context));
  }
}

}  // namespace varnolt::report
