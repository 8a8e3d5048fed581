#include "summary_text.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/task_texts.h"
#include "figure_text.h"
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

// One column of figures: its heading and its text in every row, the sum
// row last.
struct TextColumn {
  explicit TextColumn(std::string_view title) : heading(title) {}
  std::string heading;
  std::vector<std::string> cells;
  size_t width = 0;
};

std::string FigureText(double figure) {
  char text[kFigureTextMax];
  return std::string(text, static_cast<size_t>(WriteFigure(figure, text) - text));
}

std::string CountText(uint32_t count) {
  char text[16];
  return std::string(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, count).ptr - text));
}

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

// A row's name behind its indent; a control character, a line end among
// them, would break the table's lines and shows as "-".
std::string ShownName(const SummaryRow& row) {
  std::string name(kIndentPerLevel * row.level, ' ');
  for (const char byte : analysis::TaskName(row.task))
    name.push_back(static_cast<unsigned char>(byte) < 0x20 ? '-' : byte);
  return name;
}

void AddFiguresColumns(const SummaryTable& table, std::vector<TextColumn>& columns) {
  TextColumn done("Done"), tasks("Tasks"), total("Total"), remaining("Remaining"), completed("Completed");
  const auto addRow = [&](const DoneWork& work, const SubtreeHours& hours) {
    done.cells.push_back(FigureText(work.hours));
    tasks.cells.push_back(CountText(work.tasks));
    total.cells.push_back(FigureText(hours.total));
    remaining.cells.push_back(FigureText(hours.remaining));
    completed.cells.push_back(FigureText(hours.percentCompleted) + "%");
  };
  for (const SummaryRow& row : table.rows) addRow(row.done, analysis::SubtreeHoursOf(row.figures));
  addRow(table.totalDone, table.totalFigures);
  for (TextColumn* column : {&done, &tasks, &total, &remaining, &completed}) columns.push_back(std::move(*column));
}

void AddPeriodColumns(const SummaryTable& table, std::vector<TextColumn>& columns) {
  const size_t first = columns.size();
  for (const analysis::SummaryColumn& column : table.columns) columns.emplace_back(column.label);
  TextColumn total("Total"), average("Average");
  const auto addRow = [&](const DoneWork& work) {
    const std::vector<analysis::PeriodWork> cells = WorkByColumn(work, table.columns);
    for (size_t index = 0; index < cells.size(); ++index)
      columns[first + index].cells.push_back(FigureText(cells[index].hours));
    total.cells.push_back(FigureText(work.hours));
    average.cells.push_back(FigureText(AverageHours(work, table.columns.size())));
  };
  for (const SummaryRow& row : table.rows) addRow(row.done);
  addRow(table.totalDone);
  columns.push_back(std::move(total));
  columns.push_back(std::move(average));
}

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
void WriteBand(const std::vector<std::string>& names, const std::vector<TextColumn>& columns, size_t first,
               size_t end, size_t nameWidth, TextEncoding encoding, OutputWriter& out) {
  AppendLeft(kNameHeading, nameWidth, encoding, out);
  for (size_t column = first; column < end; ++column) AppendRight(columns[column].heading, columns[column].width, out);
  out.endLine();
  for (size_t row = 0; row < names.size(); ++row) {
    AppendLeft(names[row], nameWidth, encoding, out);
    for (size_t column = first; column < end; ++column)
      AppendRight(columns[column].cells[row], columns[column].width, out);
    out.endLine();
  }
}

size_t FiguresWidth(const std::vector<TextColumn>& columns) {
  size_t width = 0;
  for (const TextColumn& column : columns) width += kGap.size() + column.width;
  return width;
}

// The whole names where every column fits beside them; else names cut to
// the room that the columns leave, while it is not too narrow; else the
// columns go in bands beside names of half the width.
size_t NameWidth(size_t longestName, size_t figuresWidth, size_t width) {
  if (longestName + figuresWidth <= width) return longestName;
  if (width >= figuresWidth + kLeastNameWidth) return width - figuresWidth;
  return std::min(longestName, std::max(kLeastNameWidth, width / 2));
}

}  // namespace

void WriteSummaryText(const SummaryTable& table, TextEncoding encoding, int32_t columnCount, OutputWriter& out) {
  std::vector<TextColumn> columns;
  if (table.unit == analysis::HistoryUnit::None) {
    AddFiguresColumns(table, columns);
  } else {
    AddPeriodColumns(table, columns);
  }
  for (TextColumn& column : columns) {
    column.width = column.heading.size();
    for (const std::string& cell : column.cells) column.width = std::max(column.width, cell.size());
  }
  std::vector<std::string> names;
  names.reserve(table.rows.size() + 1);
  size_t longestName = kNameHeading.size();
  for (const SummaryRow& row : table.rows) {
    names.push_back(ShownName(row));
    longestName = std::max(longestName, CharacterCount(names.back(), encoding));
  }
  names.emplace_back(kSumName);

  const size_t width = static_cast<size_t>(std::max<int32_t>(columnCount, 0));
  const size_t nameWidth = NameWidth(longestName, FiguresWidth(columns), width);
  // Bands of the columns that fit beside the name column, each band at
  // least one column wide, one after the other with a blank line between.
  for (size_t first = 0; first < columns.size();) {
    size_t end = first + 1;
    size_t used = nameWidth + kGap.size() + columns[first].width;
    while (end < columns.size() && used + kGap.size() + columns[end].width <= width)
      used += kGap.size() + columns[end++].width;
    if (first > 0) out.endLine();
    WriteBand(names, columns, first, end, nameWidth, encoding, out);
    first = end;
  }
}

}  // namespace varnolt::report
