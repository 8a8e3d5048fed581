#include "xlsx_workbook.h"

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

// The library gives no object only where it had no memory for one.
template <typename Object>
Object* Made(Object* object) {
  if (object == nullptr) throw std::bad_alloc();
  return object;
}

lxw_datetime DateTimeOf(const analysis::LocalTime& time) {
  return {time.date.year, time.date.month, time.date.day, time.hour, time.minute, static_cast<double>(time.second)};
}

}  // namespace

// Constant memory: each sheet's rows go to a file of the library's own in
// the same folder as they are written, and one row at a time stays in
// memory, however many rows there are.
XlsxWorkbook::XlsxWorkbook() : library_(LoadXlsxLibrary()), workbook_(nullptr, WorkbookFree{&library_}) {
  lxw_workbook_options options = {LXW_TRUE, const_cast<char*>(file_.folder().c_str()), LXW_FALSE};
  workbook_.reset(Made(library_.workbookNewOpt(file_.path().c_str(), &options)));
  header_ = Made(library_.workbookAddFormat(workbook_.get()));
  library_.formatSetBold(header_);
  dateTime_ = numberFormat("yyyy-mm-dd hh:mm:ss");
  date_ = numberFormat("yyyy-mm-dd");
}

XlsxWorkbook::~XlsxWorkbook() = default;

void XlsxWorkbook::check(lxw_error error) const {
  if (error != LXW_NO_ERROR)
    throw FatalMessage{std::string("Can't write the workbook (") + library_.lxwStrerror(error) + "), terminating"};
}

lxw_format* XlsxWorkbook::numberFormat(const char* form) {
  lxw_format* format = Made(library_.workbookAddFormat(workbook_.get()));
  library_.formatSetNumFormat(format, form);
  return format;
}

XlsxWorkbook::Sheet XlsxWorkbook::addSheet(const char* name, const std::vector<std::string_view>& columns) {
  Sheet sheet;
  sheet.sheet = Made(library_.workbookAddWorksheet(workbook_.get(), name));
  for (size_t column = 0; column < columns.size(); ++column) {
    const std::string title(columns[column]);
    check(library_.worksheetWriteString(sheet.sheet, 0, static_cast<lxw_col_t>(column), title.c_str(), header_));
    sheet.widths.push_back(title.size() + kFilterButton);
  }
  sheet.rows = 1;
  return sheet;
}

void XlsxWorkbook::foldBelowEachRow(const Sheet& sheet) {
  library_.worksheetOutlineSettings(sheet.sheet, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
}

void XlsxWorkbook::writeRow(Sheet& sheet, const SheetRow& row) {
  if (sheet.rows == LXW_ROW_MAX)
    throw FatalMessage{"Can't write the workbook: a sheet holds " + std::to_string(LXW_ROW_MAX - 1) +
                       " rows below its header, terminating"};
  if (row.outlineLevel > 0) {
    lxw_row_col_options options = {LXW_FALSE, row.outlineLevel, LXW_FALSE};
    check(library_.worksheetSetRowOpt(sheet.sheet, sheet.rows, LXW_DEF_ROW_HEIGHT, nullptr, &options));
  }
  for (size_t column = 0; column < row.cells.size(); ++column)
    writeCell(sheet, static_cast<uint16_t>(column), row.cells[column]);
  ++sheet.rows;
}

// Texts go through the string writer alone: a name such as "=1+2" stays
// the text it is.
void XlsxWorkbook::writeCell(Sheet& sheet, uint16_t column, const SheetCell& cell) {
  const lxw_row_t row = sheet.rows;
  switch (cell.kind) {
    case SheetCell::Kind::Empty: return;
    case SheetCell::Kind::Number:
      check(library_.worksheetWriteNumber(sheet.sheet, row, column, cell.number, nullptr));
      break;
    case SheetCell::Kind::Text:
      check(library_.worksheetWriteString(sheet.sheet, row, column, cell.text.c_str(), nullptr));
      break;
    case SheetCell::Kind::DateTime:
    case SheetCell::Kind::Date: {
      lxw_datetime time = DateTimeOf(cell.time);
      lxw_format* format = cell.kind == SheetCell::Kind::Date ? date_ : dateTime_;
      check(library_.worksheetWriteDatetime(sheet.sheet, row, column, &time, format));
      break;
    }
  }
  sheet.widths[column] = std::max(sheet.widths[column], std::min(ShownWidth(cell) + 1, kWidestColumn));
}

void XlsxWorkbook::endSheet(const Sheet& sheet) {
  const auto last = static_cast<lxw_col_t>(sheet.widths.size() - 1);
  for (lxw_col_t column = 0; column <= last; ++column)
    check(library_.worksheetSetColumn(sheet.sheet, column, column, static_cast<double>(sheet.widths[column]),
                                        nullptr));
  check(library_.worksheetAutofilter(sheet.sheet, 0, 0, sheet.rows - 1, last));
  library_.worksheetFreezePanes(sheet.sheet, 1, 0);
}

void XlsxWorkbook::finish(OutputWriter& out) {
  // Closing frees the workbook, whether it succeeds or not.
  check(library_.workbookClose(workbook_.release()));
  file_.copyTo(out);
}

}  // namespace varnolt::report
