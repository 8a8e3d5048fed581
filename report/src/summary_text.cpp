#include "summary_text.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/task_texts.h"
#include "figure_text.h"
#include "forecast_text.h"
#include "report/output_writer.h"
#include "summary_columns.h"

namespace varnolt::report {

using analysis::DoneWork;
using analysis::SubtreeHours;
using analysis::SummaryRow;
using analysis::SummaryTable;

namespace {

constexpr size_t kIndentPerLevel = 3;
constexpr std::string_view kGap = "  ";
// A name column narrower than this shows too little of a name to tell it:
// the figures go to the next band instead.
constexpr size_t kLeastNameWidth = 12;
constexpr std::string_view kNameHeading = "Task";
constexpr std::string_view kSumName = "Sum";

// The characters of a text, as a terminal shows them one to a column: in
// UTF-8 the bytes that begin one, in the single-byte table every byte.
bool BeginsCharacter(char byte, TextEncoding encoding) {
  return encoding != TextEncoding::Utf8 || (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

size_t CharacterCount(std::string_view text, TextEncoding encoding) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [&](char byte) { return BeginsCharacter(byte, encoding); }));
}

// The first `count` characters of a text, never a part of one.
std::string_view FirstCharacters(std::string_view text, size_t count, TextEncoding encoding) {
  size_t begun = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (BeginsCharacter(text[at], encoding) && begun++ == count) return text.substr(0, at);
  }
  return text;
}

// A task's name; a control character, a line end among them, would break
// the table's lines and shows as "-".
void AppendShownName(const xml::XmlElementView& task, std::string& name) {
  for (const char byte : analysis::TaskName(task)) name.push_back(static_cast<unsigned char>(byte) < 0x20 ? '-' : byte);
}

// A row's name behind its indent.
std::string ShownName(const SummaryRow& row) {
  std::string name(kIndentPerLevel * row.level, ' ');
  AppendShownName(row.task, name);
  return name;
}

// The figures of one row: its work, its sub-tree's hours and, with a
// history, its work by column.
struct RowFigures {
  const DoneWork* done;
  SubtreeHours hours;
  std::vector<analysis::PeriodWork> periods;
};

// The text of one cell, composed in place.
class CellText {
 public:
  std::string_view figure(double value) {
    return std::string_view(text_, static_cast<size_t>(WriteFigure(value, text_) - text_));
  }
  std::string_view count(uint32_t value) {
    return std::string_view(text_, static_cast<size_t>(std::to_chars(text_, text_ + sizeof text_, value).ptr - text_));
  }
  std::string_view percent(double value) {
    char* end = WriteFigure(value, text_);
    *end++ = '%';
    return std::string_view(text_, static_cast<size_t>(end - text_));
  }

 private:
  char text_[kFigureTextMax + 1];
};

// The columns of figures: the five of a table without a history, or one a
// period then the total and the average. Each cell's text is composed as it
// is needed, once to find the column's width and once to write it, so that
// a table of many rows keeps no text of them.
class FigureColumns {
 public:
  explicit FigureColumns(const SummaryTable& table) : table_(table) {
    if (table.unit == analysis::HistoryUnit::None) {
      headings_ = {"Done", "Tasks", "Total", "Remaining", "Completed"};
      return;
    }
    for (const analysis::SummaryColumn& column : table.columns) headings_.push_back(column.label);
    headings_.emplace_back("Total");
    headings_.emplace_back("Average");
  }

  size_t count() const { return headings_.size(); }
  std::string_view heading(size_t column) const { return headings_[column]; }

  // The row at `index`, or the sums' row after the last.
  RowFigures figuresOf(size_t index) const {
    const bool sums = index == table_.rows.size();
    const DoneWork& done = sums ? table_.totalDone : table_.rows[index].done;
    RowFigures figures{&done, sums ? table_.totalFigures : analysis::SubtreeHoursOf(table_.rows[index].figures), {}};
    if (table_.unit != analysis::HistoryUnit::None) figures.periods = WorkByColumn(done, table_.columns);
    return figures;
  }

  std::string_view cell(const RowFigures& figures, size_t column, CellText& text) const {
    if (table_.unit == analysis::HistoryUnit::None) {
      switch (column) {
        case 0: return text.figure(figures.done->hours);
        case 1: return text.count(figures.done->tasks);
        case 2: return text.figure(figures.hours.total);
        case 3: return text.figure(figures.hours.remaining);
        default: return text.percent(figures.hours.percentCompleted);
      }
    }
    const size_t periods = table_.columns.size();
    if (column < periods) return text.figure(figures.periods[column].hours);
    if (column == periods) return text.figure(figures.done->hours);
    return text.figure(AverageHours(*figures.done, periods));
  }

 private:
  const SummaryTable& table_;
  std::vector<std::string> headings_;
};

void AppendLeft(std::string_view text, size_t width, TextEncoding encoding, OutputWriter& out) {
  const std::string_view shown = FirstCharacters(text, width, encoding);
  out.append(shown);
  const size_t used = CharacterCount(shown, encoding);
  if (used < width) out.appendRepeated(' ', width - used);
}

void AppendRight(std::string_view text, size_t width, OutputWriter& out) {
  out.append(kGap);
  if (text.size() < width) out.appendRepeated(' ', width - text.size());
  out.append(text);
}

// One band: the name column and the columns from `first` up to `end`.
void WriteBand(const SummaryTable& table, const FigureColumns& columns, const std::vector<size_t>& widths,
               size_t first, size_t end, size_t nameWidth, TextEncoding encoding, OutputWriter& out) {
  AppendLeft(kNameHeading, nameWidth, encoding, out);
  for (size_t column = first; column < end; ++column) AppendRight(columns.heading(column), widths[column], out);
  out.endLine();
  CellText text;
  for (size_t row = 0; row <= table.rows.size(); ++row) {
    AppendLeft(row < table.rows.size() ? ShownName(table.rows[row]) : std::string(kSumName), nameWidth, encoding, out);
    const RowFigures figures = columns.figuresOf(row);
    for (size_t column = first; column < end; ++column)
      AppendRight(columns.cell(figures, column, text), widths[column], out);
    out.endLine();
  }
}

size_t FiguresWidth(const std::vector<size_t>& widths) {
  size_t width = 0;
  for (const size_t column : widths) width += kGap.size() + column;
  return width;
}

// Each column as wide as its heading and its widest cell.
std::vector<size_t> WidthsOf(const FigureColumns& columns, size_t rows) {
  std::vector<size_t> widths;
  for (size_t column = 0; column < columns.count(); ++column) widths.push_back(columns.heading(column).size());
  CellText text;
  for (size_t row = 0; row <= rows; ++row) {
    const RowFigures figures = columns.figuresOf(row);
    for (size_t column = 0; column < columns.count(); ++column)
      widths[column] = std::max(widths[column], columns.cell(figures, column, text).size());
  }
  return widths;
}

// The whole names where every column fits beside them; else names cut to
// the room that the columns leave, while it is not too narrow; else the
// columns go in bands beside names of half the width.
size_t NameWidth(size_t longestName, size_t figuresWidth, size_t width) {
  if (longestName + figuresWidth <= width) return longestName;
  if (width >= figuresWidth + kLeastNameWidth) return width - figuresWidth;
  return std::min(longestName, std::max(kLeastNameWidth, width / 2));
}

constexpr std::string_view kForecastHeading = "Forecast by task";

// A row one level below its top is named by its name, and where several
// tops are reported, by its top's and its own.
std::string ForecastName(const SummaryTable& table, const SummaryRow& row) {
  std::string name;
  if (table.tops > 1) {
    AppendShownName(table.rows[row.parent].task, name);
    name += " / ";
  }
  AppendShownName(row.task, name);
  return name;
}

void AppendCells(const std::vector<std::string_view>& cells, const std::vector<size_t>& widths, OutputWriter& out) {
  for (size_t cell = 0; cell < cells.size(); ++cell) {
    if (cell > 0) out.append(kGap);
    out.append(cells[cell]);
    // The last cell is not padded: the line ends with its text.
    if (cell + 1 < cells.size() && cells[cell].size() < widths[cell])
      out.appendRepeated(' ', widths[cell] - cells[cell].size());
  }
}

}  // namespace

void WriteRowForecasts(const SummaryTable& table, TextEncoding encoding, int32_t columnCount, OutputWriter& out) {
  if (table.forecasts.empty()) return;
  std::vector<size_t> widths;
  for (size_t odds = 0; odds < analysis::kForecastOdds.size(); ++odds) widths.push_back(OddsHeading(odds).size());
  size_t longestName = CharacterCount(kForecastHeading, encoding);
  for (const analysis::RowForecast& row : table.forecasts) {
    const ForecastCells cells = ForecastCellsOf(row.forecast);
    for (size_t day = 0; day < cells.days.size(); ++day) widths[day] = std::max(widths[day], cells.days[day].size());
    longestName = std::max(longestName, CharacterCount(ForecastName(table, table.rows[row.row]), encoding));
  }
  size_t cellsWidth = 0;
  for (const size_t width : widths) cellsWidth += kGap.size() + width;
  const size_t width = static_cast<size_t>(std::max<int32_t>(columnCount, 0));
  // Names and days side by side where a name keeps room enough to be
  // told; on a narrower console each name on a line of its own, its days
  // indented below it.
  const bool sideBySide = width >= kLeastNameWidth + cellsWidth;
  const size_t nameWidth = sideBySide ? std::min(longestName, width - cellsWidth) : std::max(width, kLeastNameWidth);
  const auto writeLine = [&](std::string_view name, const std::vector<std::string_view>& cells) {
    if (sideBySide) {
      AppendLeft(name, nameWidth, encoding, out);
      out.append(kGap);
    } else {
      out.append(FirstCharacters(name, nameWidth, encoding));
      out.endLine();
      out.appendRepeated(' ', kIndentPerLevel);
    }
    AppendCells(cells, widths, out);
    out.endLine();
  };
  out.endLine();
  std::vector<std::string> headings;
  for (size_t odds = 0; odds < analysis::kForecastOdds.size(); ++odds) headings.push_back(OddsHeading(odds));
  writeLine(kForecastHeading, {headings.begin(), headings.end()});
  for (const analysis::RowForecast& row : table.forecasts) {
    const ForecastCells cells = ForecastCellsOf(row.forecast);
    const std::string name = ForecastName(table, table.rows[row.row]);
    if (cells.days.empty()) {
      writeLine(name, {cells.reason});
    } else {
      writeLine(name, {cells.days.begin(), cells.days.end()});
    }
  }
}

void WriteSummaryText(const SummaryTable& table, TextEncoding encoding, int32_t columnCount, OutputWriter& out) {
  const FigureColumns columns(table);
  const std::vector<size_t> widths = WidthsOf(columns, table.rows.size());
  // The names are composed again for each band rather than kept: a table
  // of many rows holds none of its text.
  size_t longestName = kNameHeading.size();
  for (const SummaryRow& row : table.rows)
    longestName = std::max(longestName, CharacterCount(ShownName(row), encoding));

  const size_t width = static_cast<size_t>(std::max<int32_t>(columnCount, 0));
  const size_t nameWidth = NameWidth(longestName, FiguresWidth(widths), width);
  // Bands of the columns that fit beside the name column, each band at
  // least one column wide, one after the other with a blank line between.
  for (size_t first = 0; first < columns.count();) {
    size_t end = first + 1;
    size_t used = nameWidth + kGap.size() + widths[first];
    while (end < columns.count() && used + kGap.size() + widths[end] <= width) used += kGap.size() + widths[end++];
    if (first > 0) out.endLine();
    WriteBand(table, columns, widths, first, end, nameWidth, encoding, out);
    first = end;
  }
}

}  // namespace varnolt::report
