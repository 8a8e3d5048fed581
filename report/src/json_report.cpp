#include "json_report.h"

#include <cmath>
#include <cstdint>

#include "analysis/task_texts.h"
#include "forecast_json.h"
#include "iso_local_time.h"
#include "json_text.h"
#include "report/output_writer.h"
#include "value_text.h"

namespace varnolt::report {
namespace {

const char* FormName(bool flat) { return flat ? "flat" : "indented"; }

const char* HistoryUnitName(analysis::HistoryUnit unit) {
  return unit == analysis::HistoryUnit::Week ? "week" : "month";
}

}  // namespace

JsonReport::JsonReport(OutputWriter& out, const ReportContext& context, std::optional<uint32_t> levelBefore)
    : out_(out), context_(context) {
  resumeAfter(levelBefore);
}

JsonReport::JsonReport(OutputWriter& out, const ReportContext& context, LineForm /*lines*/)
    : out_(out), context_(context), lines_(true) {}

// The marks that the tasks written up to one at `level` leave: every list
// down to that task's holds an item, and its own sub-task list none yet.
void JsonReport::resumeAfter(std::optional<uint32_t> level) {
  if (!level) {
    listStarted_.assign(1, false);
  } else if (context_.flat) {
    listStarted_.assign(1, true);
  } else {
    listStarted_.assign(size_t{*level} + 1, true);
    listStarted_.push_back(false);
  }
}

void JsonReport::begin(const analysis::ReportedTops& tops) {
  if (lines_) return;
  out_.append("{");
  writeHead(tops);
  out_.append(",");
  writeKey("tasks");
  out_.append("[");
  listStarted_.assign(1, false);
}

// What the document says of the report before its tasks.
void JsonReport::writeHead(const analysis::ReportedTops& tops) {
  writeKey("file");
  // The path comes from the command line, not from the document: it is
  // read as UTF-8 whatever table the document took.
  writeString(context_.inputPath, TextEncoding::Utf8);
  out_.append(",");
  writeKey("form");
  out_.append("\"");
  out_.append(FormName(context_.flat));
  out_.append("\",");
  writeKey("period");
  writePeriod();
  out_.append(",");
  writeKey("totals");
  if (tops.totals) {
    writeTotals(*tops.totals);
  } else if (!tops.entries.empty()) {
    writeTotals(analysis::SubtreeHoursOf(tops.entries.front().figures));
  } else {
    out_.append("null");
  }
  // The tasks of a period are those completed inside it: their sums.
  if (tops.done) {
    out_.append(",");
    writeKey("period_totals");
    out_.append("{\"hours\":");
    AppendJsonFigure(tops.done->hours, out_);
    out_.append(",\"tasks\":");
    AppendCount(tops.done->tasks, out_);
    out_.append("}");
  }
}

void JsonReport::writePeriod() {
  if (!context_.startDate.IsValid() && !context_.endDate.IsValid()) return out_.append("null");
  out_.append("{");
  writeKey("start");
  writeInstant(context_.startDate);
  out_.append(",");
  writeKey("end");
  writeInstant(context_.endDate);
  out_.append(",");
  writeKey("inclusive");
  out_.append(context_.boundsInclusive ? "true" : "false");
  out_.append("}");
}

void JsonReport::writeTotals(const analysis::SubtreeHours& hours) {
  out_.append("{");
  writeKey("total");
  AppendJsonFigure(hours.total, out_);
  out_.append(",");
  writeKey("spent");
  AppendJsonFigure(hours.spent, out_);
  out_.append(",");
  writeKey("remaining");
  AppendJsonFigure(hours.remaining, out_);
  out_.append(",");
  writeKey("percent_completed");
  AppendJsonFigure(hours.percentCompleted, out_);
  out_.append("}");
}

void JsonReport::writeTask(const analysis::ShownTask& entry) {
  if (lines_) {
    out_.append("{\"type\":\"task\",");
    writeTaskMembers(entry);
    writePlace(entry);
    out_.append("}");
    return out_.endLine();
  }
  // Each task entered after another one is at that one's level or above:
  // the tasks between are done, with all their sub-tasks.
  if (!context_.flat) {
    while (listStarted_.size() > size_t{entry.level} + 1) closeTask();
  }
  startItem();
  out_.append("{");
  writeTaskMembers(entry);
  writePlace(entry);
  if (context_.flat) return out_.append("}");
  // The object stays open for the sub-tasks that follow.
  out_.append(",\"sub_tasks\":[");
  listStarted_.push_back(false);
}

// What the object of a task holds before its place in the outline.
void JsonReport::writeTaskMembers(const analysis::ShownTask& entry) {
  const xml::XmlElementView& task = entry.task;
  out_.append("\"level\":");
  AppendCount(entry.level, out_);
  out_.append(",\"name\":");
  writeString(analysis::TaskName(task), context_.encoding);
  out_.append(",\"notes\":[");
  bool firstLine = true;
  analysis::ForEachNoteLine(task, [&](std::string_view line) {
    if (!firstLine) out_.append(",");
    firstLine = false;
    writeString(line, context_.encoding);
  });
  out_.append("],");
  writeTaskFigures(entry.figures);
}

// The task's id, its parent's (null for a top) and the names from its top
// down to it.
void JsonReport::writePlace(const analysis::ShownTask& entry) {
  out_.append(",\"id\":");
  AppendCount(entry.number, out_);
  out_.append(",\"parent\":");
  if (entry.level > 0) {
    AppendCount(entry.parent, out_);
  } else {
    out_.append("null");
  }
  out_.append(",\"path\":[");
  if (entry.path != nullptr) {
    out_.append(path_.of(*entry.path, [&](std::string_view name, std::string& into) {
      AppendJsonString(name, context_.encoding, text_, into);
      return false;
    }));
  }
  out_.append("]");
}

// A task's own figures, its completion and the sums of its sub-tree, as
// members of its object.
void JsonReport::writeTaskFigures(const analysis::TaskFigures& figures) {
  out_.append("\"hours_needed\":");
  AppendJsonFigure(figures.hoursNeeded, out_);
  out_.append(",\"importance\":");
  AppendJsonFigure(figures.importance, out_);
  if (figures.completedOn.IsValid()) {
    const IsoLocalTime time(figures.completedOn, days_);
    out_.append(",\"completed_at\":\"");
    out_.append(time.instant());
    out_.append("\",\"completed_on\":\"");
    out_.append(time.date());
    out_.append("\"");
  } else {
    out_.append(",\"completed_at\":null,\"completed_on\":null");
  }
  AppendJsonSubtreeHours(analysis::SubtreeHoursOf(figures), out_);
}

void JsonReport::finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history) {
  if (lines_) {
    out_.append("{\"type\":\"totals\",");
    writeHead(tops);
    writeHistory(history);
    if (tops.forecast) {
      out_.append(",");
      WriteForecastMember(*tops.forecast, out_);
    }
    out_.append("}");
    return out_.endLine();
  }
  while (listStarted_.size() > 1) closeTask();
  if (listStarted_.front()) out_.endLine();
  out_.append("]");
  writeHistory(history);
  if (tops.forecast) {
    out_.append(",");
    out_.endLine();
    WriteForecastMember(*tops.forecast, out_);
  }
  out_.append("}");
  out_.endLine();
}

// The history's members, when one was asked for, each row on a line of its
// own but in the lines form, where the whole of it is one line.
void JsonReport::writeHistory(const std::vector<analysis::HistoryRow>& history) {
  if (context_.history != analysis::HistoryUnit::None) {
    out_.append(",");
    writeKey("history_unit");
    out_.append("\"");
    out_.append(HistoryUnitName(context_.history));
    out_.append("\",");
    writeKey("history");
    out_.append("[");
    for (size_t index = 0; index < history.size(); ++index) {
      out_.append(index == 0 ? "" : ",");
      if (!lines_) out_.endLine();
      writeHistoryRow(history[index]);
    }
    if (!history.empty() && !lines_) out_.endLine();
    out_.append("]");
  }
}

void JsonReport::writeHistoryRow(const analysis::HistoryRow& row) {
  out_.append("{");
  writeKey("period");
  writeString(row.period, TextEncoding::Utf8);
  out_.append(",");
  writeKey("first_day");
  if (row.firstDay.IsValid()) {
    out_.append("\"");
    out_.append(IsoLocalTime(row.firstDay).date());
    out_.append("\"");
  } else {
    out_.append("null");
  }
  out_.append(",");
  writeKey("tasks");
  AppendCount(row.tasks, out_);
  out_.append(",");
  writeKey("hours");
  AppendJsonFigure(row.hours, out_);
  out_.append(",");
  writeKey("cumulative_hours");
  AppendJsonFigure(row.cumulativeHours, out_);
  out_.append("}");
}

// Keys are ours and plain: none needs an escape.
void JsonReport::writeKey(std::string_view key) {
  out_.append("\"");
  out_.append(key);
  out_.append("\":");
}

void JsonReport::writeString(std::string_view text, TextEncoding encoding) {
  AppendJsonString(text, encoding, text_, out_);
}

void JsonReport::writeInstant(const wxDateTime& instant) {
  if (!instant.IsValid()) return out_.append("null");
  out_.append("\"");
  out_.append(IsoLocalTime(instant).instant());
  out_.append("\"");
}

// Every item of a list starts on a line of its own.
void JsonReport::startItem() {
  if (listStarted_.back()) out_.append(",");
  listStarted_.back() = true;
  out_.endLine();
}

void JsonReport::closeTask() {
  listStarted_.pop_back();
  out_.append("]}");
}

}  // namespace varnolt::report
