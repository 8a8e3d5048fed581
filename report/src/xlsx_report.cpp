#include "xlsx_report.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <new>
#include <string>

#include "base/fatal_message.h"
#include "report/output_writer.h"

namespace varnolt::report {
namespace {

// Wide enough for most names, narrow enough that a long one does not push
// the figures out of sight.
constexpr size_t kWidestColumn = 60;
// Room for the header's filter button beside its name.
constexpr size_t kFilterButton = 3;

void Check(lxw_error error) {
  if (error != LXW_NO_ERROR)
    throw FatalMessage{std::string("Can't write the workbook (") + lxw_strerror(error) + "), terminating"};
}

// The library gives no object only where it had no memory for one.
template <typename Object>
Object* Made(Object* object) {
  if (object == nullptr) throw std::bad_alloc();
  return object;
}

lxw_format* NumberFormat(lxw_workbook* workbook, const char* form) {
  lxw_format* format = Made(workbook_add_format(workbook));
  format_set_num_format(format, form);
  return format;
}

lxw_datetime DateTimeOf(const analysis::LocalTime& time) {
  return {time.date.year, time.date.month, time.date.day, time.hour, time.minute, static_cast<double>(time.second)};
}

}  // namespace

void XlsxReport::WorkbookFree::operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }

// Constant memory: each sheet's rows go to a file of the library's own in
// the same folder as they are written, and one row at a time stays in
// memory, however many tasks there are.
XlsxReport::XlsxReport(OutputWriter& out, const ReportContext& context) : out_(out), context_(context) {
  lxw_workbook_options options = {LXW_TRUE, const_cast<char*>(file_.folder().c_str()), LXW_FALSE};
  workbook_.reset(Made(workbook_new_opt(file_.path().c_str(), &options)));
  header_ = Made(workbook_add_format(workbook_.get()));
  format_set_bold(header_);
  dateTime_ = NumberFormat(workbook_.get(), "yyyy-mm-dd hh:mm:ss");
  date_ = NumberFormat(workbook_.get(), "yyyy-mm-dd");
}

XlsxReport::~XlsxReport() = default;

void XlsxReport::begin(const analysis::ReportedTops& /*tops*/) {
  tasks_ = addSheet("Tasks", kTaskColumns);
  // A task's row comes before its sub-tasks': the button that folds them
  // goes on its row, above them.
  worksheet_outline_settings(tasks_.sheet, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
}

void XlsxReport::writeTask(const analysis::ShownTask& entry) { writeRow(tasks_, TaskSheetRow(entry, context_)); }

void XlsxReport::finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history) {
  endSheet(tasks_);
  if (tops.totals) {
    Sheet totals = addSheet("Totals", kTotalsColumns);
    writeRow(totals, TotalsSheetRow(tops.entries.size(), *tops.totals));
    endSheet(totals);
  }
  if (context_.history != analysis::HistoryUnit::None) {
    Sheet periods = addSheet("History", kHistoryColumns);
    for (const analysis::HistoryRow& row : history) writeRow(periods, HistorySheetRow(row));
    endSheet(periods);
  }
  // Closing frees the workbook, whether it succeeds or not.
  Check(workbook_close(workbook_.release()));
  file_.copyTo(out_);
}

XlsxReport::Sheet XlsxReport::addSheet(const char* name, const std::vector<std::string_view>& columns) {
  Sheet sheet;
  sheet.sheet = Made(workbook_add_worksheet(workbook_.get(), name));
  for (size_t column = 0; column < columns.size(); ++column) {
    const std::string title(columns[column]);
    Check(worksheet_write_string(sheet.sheet, 0, static_cast<lxw_col_t>(column), title.c_str(), header_));
    sheet.widths.push_back(title.size() + kFilterButton);
  }
  sheet.rows = 1;
  return sheet;
}

void XlsxReport::writeRow(Sheet& sheet, const SheetRow& row) {
  if (sheet.rows == LXW_ROW_MAX)
    throw FatalMessage{"Can't write the workbook: a sheet holds " + std::to_string(LXW_ROW_MAX - 1) +
                       " rows below its header, terminating"};
  if (row.outlineLevel > 0) {
    lxw_row_col_options options = {LXW_FALSE, row.outlineLevel, LXW_FALSE};
    Check(worksheet_set_row_opt(sheet.sheet, sheet.rows, LXW_DEF_ROW_HEIGHT, nullptr, &options));
  }
  for (size_t column = 0; column < row.cells.size(); ++column)
    writeCell(sheet, static_cast<uint16_t>(column), row.cells[column]);
  ++sheet.rows;
}

// Texts go through the string writer alone: a name such as "=1+2" stays
// the text it is.
void XlsxReport::writeCell(Sheet& sheet, uint16_t column, const SheetCell& cell) {
  const lxw_row_t row = sheet.rows;
  switch (cell.kind) {
    case SheetCell::Kind::Empty: return;
    case SheetCell::Kind::Number: Check(worksheet_write_number(sheet.sheet, row, column, cell.number, nullptr)); break;
    case SheetCell::Kind::Text:
      Check(worksheet_write_string(sheet.sheet, row, column, cell.text.c_str(), nullptr));
      break;
    case SheetCell::Kind::DateTime:
    case SheetCell::Kind::Date: {
      lxw_datetime time = DateTimeOf(cell.time);
      lxw_format* format = cell.kind == SheetCell::Kind::Date ? date_ : dateTime_;
      Check(worksheet_write_datetime(sheet.sheet, row, column, &time, format));
      break;
    }
  }
  sheet.widths[column] = std::max(sheet.widths[column], std::min(ShownWidth(cell) + 1, kWidestColumn));
}

void XlsxReport::endSheet(const Sheet& sheet) {
  const auto last = static_cast<lxw_col_t>(sheet.widths.size() - 1);
  for (lxw_col_t column = 0; column <= last; ++column)
    Check(worksheet_set_column(sheet.sheet, column, column, static_cast<double>(sheet.widths[column]), nullptr));
  Check(worksheet_autofilter(sheet.sheet, 0, 0, sheet.rows - 1, last));
  worksheet_freeze_panes(sheet.sheet, 1, 0);
}

}  // namespace varnolt::report
