/*
 * Streams the table of hours as JSON, either as one document or as one object a line, with the
 * same member writers behind both. Braces and commas are written by hand as the output goes, so
 * each helper depends on its caller for the separators around it. write() puts head, rows, totals
 * and forecast into one object; writeLines() writes the rows first and gathers the rest in a last
 * object.
 */
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/task_texts.h"
#include "forecast_json.h"
#include "iso_local_time.h"
#include "json_text.h"
#include "report/output_writer.h"
#include "summary_columns.h"
#include "summary_data.h"
#include "value_text.h"

namespace varnolt::report {

using analysis::DoneWork;
using analysis::SubtreeHours;
using analysis::SummaryTable;

namespace {

// Lives for one call and keeps references to the caller's arguments, so it must not outlast them.
class SummaryJson {
 public:
  SummaryJson(const SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
              const ReportContext& context, OutputWriter& out)
      : table_(table), forecast_(forecast), context_(context), out_(out) {}

  void write() {
    out_.append("{");
    writeHead();
    out_.append(",\"rows\":[");
    writeRows(false);
    // In a document each row starts a new line but does not end it, so the last one is ended here.
    // Without rows the array closes at once as [].
    if (!table_.rows.empty()) out_.endLine();
    out_.append("],");
    writeTotals();
    if (forecast_) {
      out_.append(",");
      out_.endLine();
      WriteForecastMember(*forecast_, out_);
    }
    out_.append("}");
    out_.endLine();
  }

  // One object a line: each row's, then the head's with the totals and the
  // forecast, as the task lines end with theirs.
  void writeLines() {
    writeRows(true);
    out_.append("{\"type\":\"totals\",");
    writeHead();
    out_.append(",");
    writeTotals();
    if (forecast_) {
      out_.append(",");
      WriteForecastMember(*forecast_, out_);
    }
    out_.append("}");
    out_.endLine();
  }

 private:
  // Writes members without a brace or comma at either end; both callers add those. The input path
  // is passed on as UTF-8, unlike the task names, which are in the context's encoding.
  void writeHead() {
    out_.append("\"file\":");
    AppendJsonString(context_.inputPath, TextEncoding::Utf8, scratch_, out_);
    out_.append(",\"form\":\"summary\",\"period\":");
    writePeriod();
    out_.append(",\"depth\":");
    AppendCount(context_.depth.value_or(1), out_);
    out_.append(",\"history_unit\":");
    out_.append(table_.unit == analysis::HistoryUnit::None   ? "null"
                : table_.unit == analysis::HistoryUnit::Week ? "\"week\""
                                                             : "\"month\"");
  }

  void writeTotals() {
    out_.append("\"totals\":{\"top_level_tasks\":");
    AppendCount(table_.tops, out_);
    out_.append(",");
    writeFigures(table_.totalDone, table_.totalFigures);
    out_.append("}");
  }

  void writePeriod() {
    // The member is null when neither bound is set. With one bound set it is an object whose other
    // bound is null.
    if (!context_.startDate.IsValid() && !context_.endDate.IsValid()) return out_.append("null");
    out_.append("{\"start\":");
    writeInstant(context_.startDate);
    out_.append(",\"end\":");
    writeInstant(context_.endDate);
    out_.append(context_.boundsInclusive ? ",\"inclusive\":true}" : ",\"inclusive\":false}");
  }

  void writeInstant(const wxDateTime& instant) {
    if (!instant.IsValid()) return out_.append("null");
    out_.append("\"");
    out_.append(IsoLocalTime(instant).instant());
    out_.append("\"");
  }

  // The path of each row is the names of the rows open above it, kept by
  // level: the rows come in pre-order, each row's parent shown before it.
  // As lines, each row's object is a line of its own that names its type.
  void writeRows(bool asLines) {
    std::vector<std::string_view> path;
    auto forecast = table_.forecasts.begin();
    for (size_t index = 0; index < table_.rows.size(); ++index) {
      const analysis::SummaryRow& row = table_.rows[index];
      // Cuts the path back to the row's ancestors before its own name is added. For levels 0, 1,
      // 2, 1 the path holds 1, 2 and 3 names, then is cut to 1 and grows to 2 again. A row that
      // skipped a level would leave an empty name in the gap.
      path.resize(row.level);
      path.push_back(analysis::TaskName(row.task));
      if (!asLines) {
        if (index > 0) out_.append(",");
        out_.endLine();
      }
      out_.append(asLines ? "{\"type\":\"row\",\"level\":" : "{\"level\":");
      AppendCount(row.level, out_);
      out_.append(",\"name\":");
      AppendJsonString(path.back(), context_.encoding, scratch_, out_);
      out_.append(",\"path\":[");
      for (size_t step = 0; step < path.size(); ++step) {
        if (step > 0) out_.append(",");
        AppendJsonString(path[step], context_.encoding, scratch_, out_);
      }
      out_.append("],");
      writeFigures(row.done, analysis::SubtreeHoursOf(row.figures));
      // The forecasts are walked once beside the rows, so they must be in the order of their row
      // indexes; one out of order would hold back those after it.
      if (forecast != table_.forecasts.end() && forecast->row == index) {
        out_.append(",");
        WriteForecastMember((forecast++)->forecast, out_);
      }
      out_.append("}");
      if (asLines) out_.endLine();
    }
  }

  void writeFigures(const DoneWork& done, const SubtreeHours& hours) {
    out_.append("\"done_hours\":");
    AppendJsonFigure(done.hours, out_);
    out_.append(",\"done_tasks\":");
    AppendCount(done.tasks, out_);
    // No comma is written here, so this call has to bring the one before its first member.
    AppendJsonSubtreeHours(hours, out_);
    if (table_.unit == analysis::HistoryUnit::None) return;
    out_.append(",\"periods\":[");
    // One cell for each column in the same order, which lets one index serve both lists below.
    const std::vector<analysis::PeriodWork> cells = WorkByColumn(done, table_.columns);
    for (size_t index = 0; index < cells.size(); ++index) {
      const analysis::SummaryColumn& column = table_.columns[index];
      out_.append(index == 0 ? "{\"period\":" : ",{\"period\":");
      AppendJsonString(column.label, TextEncoding::Utf8, scratch_, out_);
      out_.append(",\"first_day\":");
      if (column.firstDay.IsValid()) {
        out_.append("\"");
        out_.append(IsoLocalTime(column.firstDay).date());
        out_.append("\"");
      } else {
        out_.append("null");
      }
      out_.append(",\"hours\":");
      AppendJsonFigure(cells[index].hours, out_);
      out_.append(",\"tasks\":");
      AppendCount(cells[index].tasks, out_);
      out_.append("}");
    }
    out_.append("],\"average_hours\":");
    AppendJsonFigure(AverageHours(done, table_.columns.size()), out_);
  }

  const SummaryTable& table_;
  const std::optional<analysis::Forecast>& forecast_;
  const ReportContext& context_;
  OutputWriter& out_;
  // Buffer lent to each call that writes a JSON string, so that the calls can share its storage.
  std::string scratch_;
};

}  // namespace

void WriteSummaryJson(const SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
                      const ReportContext& context, OutputWriter& out) {
  SummaryJson(table, forecast, context, out).write();
}

void WriteSummaryJsonLines(const SummaryTable& table, const std::optional<analysis::Forecast>& forecast,
                           const ReportContext& context, OutputWriter& out) {
  SummaryJson(table, forecast, context, out).writeLines();
}

}  // namespace varnolt::report
