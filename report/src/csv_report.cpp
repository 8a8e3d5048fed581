/*
 * Writes one CSV table, picked by the context's csvTable, straight to the output writer. The
 * tasks' table is streamed: begin puts out its header, and each writeTask call adds a row. The
 * other tables are written whole in finish, so begin and writeTask return at once for them.
 * Document text passes through a byte lookup that decides whether it must be converted to UTF-8
 * and whether it must be quoted. Commas are written by hand between fields, so each row writer has
 * to keep to the order of its header.
 */
#include "csv_report.h"

#include <cmath>
#include <cstdint>

#include "analysis/subtree_hours.h"
#include "analysis/task_texts.h"
#include "forecast_csv.h"
#include "iso_local_time.h"
#include "report/output_writer.h"
#include "value_text.h"

namespace varnolt::report {
namespace {

// Fourteen columns, in the order writeTask fills them: writeCompletion supplies both completed
// fields and writePlace the last three. A column added here needs its field there at the same
// position.
const std::string_view kTaskHeader =
    "level,name,notes,hours_needed,importance,completed_at,completed_on,total,spent,remaining,percent_completed,id,"
    "parent,path";
const std::string_view kTotalsHeader = "top_level_tasks,total,spent,remaining,percent_completed";
const std::string_view kHistoryHeader = "period,first_day,tasks,hours,cumulative_hours";
// What each byte asks of a field: a quoted field for the comma, the quote
// and the line ends, a conversion for the bytes beyond ASCII.
enum ByteNeed : uint8_t { Nothing = 0, Quotes = 1, Conversion = 2 };

// Filled at compile time, so that scanning a text costs one lookup a byte. The needs are bit flags
// and can be combined.
struct ByteNeeds {
  uint8_t need[256];
  constexpr ByteNeeds() : need() {
    for (int c = 0x80; c < 0x100; ++c) need[c] = Conversion;
    need[static_cast<uint8_t>(',')] = need[static_cast<uint8_t>('"')] = Quotes;
    need[static_cast<uint8_t>('\r')] = need[static_cast<uint8_t>('\n')] = Quotes;
  }
};
constexpr ByteNeeds kByteNeeds;

// The union of the needs of all bytes: a text with a comma and a byte beyond ASCII gives 1 | 2 =
// 3, an empty one Nothing.
uint8_t NeedsOf(std::string_view text) {
  uint8_t needs = Nothing;
  for (const char c : text) needs |= kByteNeeds.need[static_cast<uint8_t>(c)];
  return needs;
}

}  // namespace

void CsvReport::begin(const analysis::ReportedTops& /*tops*/) {
  if (context_.csvTable != CsvTable::Tasks) return;
  out_.append(kTaskHeader);
  endRow();
}

void CsvReport::writeTask(const analysis::ShownTask& entry) {
  if (context_.csvTable != CsvTable::Tasks) return;
  const xml::XmlElementView& task = entry.task;
  const analysis::TaskFigures& figures = entry.figures;
  AppendCount(entry.level, out_);
  out_.append(",");
  writeDocumentText(analysis::TaskName(task));
  out_.append(",");

  // The lines of all notes go into one field, each after a line feed but
  // the first.
  text_.clear();
  // A flag rather than a test for an empty text_, because the first line may itself be empty: an
  // empty line and then "b" must give a line feed and "b".
  bool firstLine = true;
  analysis::ForEachNoteLine(task, [&](std::string_view line) {
    if (!firstLine) text_.push_back('\n');
    firstLine = false;
    AppendUtf8(line, context_.encoding, text_);
  });
  writeField(text_);
  out_.append(",");

  writeFigure(figures.hoursNeeded);
  out_.append(",");
  writeFigure(figures.importance);
  out_.append(",");
  writeCompletion(figures.completedOn);
  const analysis::SubtreeHours hours = analysis::SubtreeHoursOf(figures);
  for (const double figure : {hours.total, hours.spent, hours.remaining, hours.percentCompleted}) {
    out_.append(",");
    writeFigure(figure);
  }
  writePlace(entry);
  endRow();
}

// The task's id, its parent's (none for a top) and the names on its path.
void CsvReport::writePlace(const analysis::ShownTask& entry) {
  out_.append(",");
  AppendCount(entry.number, out_);
  out_.append(",");
  // A top leaves the field empty, but the commas around it are still written, which keeps the row
  // at fourteen fields.
  if (entry.level > 0) AppendCount(entry.parent, out_);
  out_.append(",");
  if (entry.path == nullptr) return;
  // The answer of the callback tells whether the name holds a byte that calls for quotes. The
  // separator has none, so only a name can make the path need them.
  const std::string_view path = path_.of(*entry.path, [&](std::string_view name, std::string& into) {
    const uint8_t needs = NeedsOf(name);
    if (needs & Conversion) {
      AppendUtf8(name, context_.encoding, into);
    } else {
      into.append(name);
    }
    return (needs & Quotes) != 0;
  });
  if (!path_.marked()) return out_.append(path);
  writeField(path);
}

void CsvReport::finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history) {
  if (context_.csvTable == CsvTable::Totals) {
    out_.append(kTotalsHeader);
    endRow();
    // Without sums the table is its header alone.
    if (tops.totals) writeTotalsRow(tops.entries.size(), *tops.totals);
  }
  if (context_.csvTable == CsvTable::History) {
    out_.append(kHistoryHeader);
    endRow();
    for (const analysis::HistoryRow& row : history) writeHistoryRow(row);
  }
  if (context_.csvTable == CsvTable::Forecast) {
    out_.append(kForecastCsvFields);
    endRow();
    if (tops.forecast) {
      AppendForecastCsvFields(*tops.forecast, out_);
      endRow();
    }
  }
}

// Quotes the field only when it needs it, and doubles each quote inside: a"b goes out as "a""b",
// first a" and one more quote, then the rest.
void CsvReport::writeField(std::string_view text) {
  if (!(NeedsOf(text) & Quotes)) return out_.append(text);
  out_.append("\"");
  for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
    out_.append(text.substr(0, quote + 1));
    out_.append("\"");
    text.remove_prefix(quote + 1);
  }
  out_.append(text);
  out_.append("\"");
}

void CsvReport::writeDocumentText(std::string_view text) {
  // Most texts are plain ASCII: they go as they are.
  if (NeedsOf(text) == Nothing) return out_.append(text);
  // text_ is shared with the notes in writeTask, so a caller must not pass a view into it: it is
  // cleared before the text is read.
  text_.clear();
  AppendUtf8(text, context_.encoding, text_);
  // Quoting is judged on the converted text, the bytes that are written.
  writeField(text_);
}

// A figure that is not finite has no value to give: its field stays empty.
void CsvReport::writeFigure(double figure) {
  if (std::isfinite(figure)) AppendExactFigure(figure, out_);
}

void CsvReport::writeCompletion(const wxDateTime& completedOn) {
  // The lone comma separates two empty fields, so an uncompleted task still fills both columns.
  if (!completedOn.IsValid()) return out_.append(",");
  const IsoLocalTime time(completedOn, days_);
  out_.append(time.instant());
  out_.append(",");
  out_.append(time.date());
}

void CsvReport::writeTotalsRow(size_t tops, const analysis::SubtreeHours& sums) {
  AppendCount(tops, out_);
  for (const double figure : {sums.total, sums.spent, sums.remaining, sums.percentCompleted}) {
    out_.append(",");
    writeFigure(figure);
  }
  endRow();
}

void CsvReport::writeHistoryRow(const analysis::HistoryRow& row) {
  writeField(row.period);
  out_.append(",");
  if (row.firstDay.IsValid()) out_.append(IsoLocalTime(row.firstDay).date());
  out_.append(",");
  AppendCount(row.tasks, out_);
  out_.append(",");
  writeFigure(row.hours);
  out_.append(",");
  writeFigure(row.cumulativeHours);
  endRow();
}

void CsvReport::endRow() {
  // The carriage return goes before the line end to make the CR LF of a row; line feeds inside a
  // quoted field are written without it.
  out_.append("\r");
  out_.endLine();
}

}  // namespace varnolt::report
