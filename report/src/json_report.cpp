#include "json_report.h"

#include <cmath>
#include <cstdint>

#include "analysis/task_texts.h"
#include "forecast_json.h"
#include "iso_local_time.h"
#include "report/output_writer.h"
#include "value_text.h"

namespace varnolt::report {
namespace {

const char kHexDigits[] = "0123456789abcdef";

// The escape of a byte that JSON does not allow raw in a string, or an
// empty text for one that goes as it is.
std::string_view ShortEscape(char c) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return {};
  }
}

bool IsRawInString(char c) { return static_cast<uint8_t>(c) >= 0x20 && c != '"' && c != '\\'; }

// The bytes that stand for themselves in a string of any document text:
// ASCII but control characters, quote and backslash.
struct PlainBytes {
  bool plain[256];
  constexpr PlainBytes() : plain() {
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
  constexpr bool operator[](uint8_t c) const { return plain[c]; }
};
constexpr PlainBytes kPlainInString;

const char* FormName(bool flat) { return flat ? "flat" : "indented"; }

const char* HistoryUnitName(analysis::HistoryUnit unit) {
  return unit == analysis::HistoryUnit::Week ? "week" : "month";
}

}  // namespace

JsonReport::JsonReport(OutputWriter& out, const ReportContext& context, std::optional<uint32_t> levelBefore)
    : out_(out), context_(context) {
  resumeAfter(levelBefore);
}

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
  out_.append("{");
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
  out_.append(",");
  writeKey("tasks");
  out_.append("[");
  listStarted_.assign(1, false);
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
  writeFigure(hours.total);
  out_.append(",");
  writeKey("spent");
  writeFigure(hours.spent);
  out_.append(",");
  writeKey("remaining");
  writeFigure(hours.remaining);
  out_.append(",");
  writeKey("percent_completed");
  writeFigure(hours.percentCompleted);
  out_.append("}");
}

void JsonReport::writeTask(const analysis::ShownTask& entry) {
  // Each task entered after another one is at that one's level or above:
  // the tasks between are done, with all their sub-tasks.
  if (!context_.flat) {
    while (listStarted_.size() > size_t{entry.level} + 1) closeTask();
  }
  startItem();
  const xml::XmlElementView& task = entry.task;
  out_.append("{\"level\":");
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
  if (context_.flat) return out_.append("}");
  // The object stays open for the sub-tasks that follow.
  out_.append(",\"sub_tasks\":[");
  listStarted_.push_back(false);
}

// A task's own figures, its completion and the sums of its sub-tree, as
// members of its object.
void JsonReport::writeTaskFigures(const analysis::TaskFigures& figures) {
  out_.append("\"hours_needed\":");
  writeFigure(figures.hoursNeeded);
  out_.append(",\"importance\":");
  writeFigure(figures.importance);
  if (figures.completedOn.IsValid()) {
    const IsoLocalTime time(figures.completedOn);
    out_.append(",\"completed_at\":\"");
    out_.append(time.instant());
    out_.append("\",\"completed_on\":\"");
    out_.append(time.date());
    out_.append("\"");
  } else {
    out_.append(",\"completed_at\":null,\"completed_on\":null");
  }
  const analysis::SubtreeHours hours = analysis::SubtreeHoursOf(figures);
  out_.append(",\"total\":");
  writeFigure(hours.total);
  out_.append(",\"spent\":");
  writeFigure(hours.spent);
  out_.append(",\"remaining\":");
  writeFigure(hours.remaining);
  out_.append(",\"percent_completed\":");
  writeFigure(hours.percentCompleted);
}

void JsonReport::finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history) {
  while (listStarted_.size() > 1) closeTask();
  if (listStarted_.front()) out_.endLine();
  out_.append("]");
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
      out_.endLine();
      writeHistoryRow(history[index]);
    }
    if (!history.empty()) out_.endLine();
    out_.append("]");
  }
  if (tops.forecast) {
    out_.append(",");
    out_.endLine();
    WriteForecastMember(*tops.forecast, out_);
  }
  out_.append("}");
  out_.endLine();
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
  writeFigure(row.hours);
  out_.append(",");
  writeKey("cumulative_hours");
  writeFigure(row.cumulativeHours);
  out_.append("}");
}

// Keys are ours and plain: none needs an escape.
void JsonReport::writeKey(std::string_view key) {
  out_.append("\"");
  out_.append(key);
  out_.append("\":");
}

void JsonReport::writeString(std::string_view text, TextEncoding encoding) {
  out_.append("\"");
  // Most texts are plain ASCII that needs no escape: they go as they are.
  size_t plain = 0;
  while (plain < text.size() && kPlainInString[static_cast<uint8_t>(text[plain])]) ++plain;
  if (plain < text.size()) {
    text_.clear();
    AppendUtf8(text, encoding, text_);
    writeEscaped(text_);
  } else {
    out_.append(text);
  }
  out_.append("\"");
}

void JsonReport::writeEscaped(std::string_view text) {
  while (!text.empty()) {
    size_t raw = 0;
    while (raw < text.size() && IsRawInString(text[raw])) ++raw;
    out_.append(text.substr(0, raw));
    if (raw == text.size()) break;
    const char c = text[raw];
    if (const std::string_view escape = ShortEscape(c); !escape.empty()) {
      out_.append(escape);
    } else {
      const char code[] = {'\\', 'u', '0', '0', kHexDigits[static_cast<uint8_t>(c) >> 4], kHexDigits[c & 0xf]};
      out_.append(std::string_view(code, sizeof code));
    }
    text.remove_prefix(raw + 1);
  }
}

void JsonReport::writeFigure(double figure) {
  if (std::isfinite(figure)) return AppendExactFigure(figure, out_);
  out_.append("null");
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
