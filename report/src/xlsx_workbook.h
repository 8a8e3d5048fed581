#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "sheet_rows.h"
#include "unlinked_file.h"
#include "xlsx_library.h"

namespace varnolt::report {

class OutputWriter;

// A workbook written by the workbooks' library, sheet by sheet and row by
// row, holding one row at a time, into a temporary file; once it is whole,
// the file is copied to the output, so a run that fails on its way writes
// nothing. Each sheet's bold header row stays in view and filters the rows
// below it; texts are written as text, never read as formulas.
class XlsxWorkbook {
 public:
  struct Sheet {
    lxw_worksheet* sheet = nullptr;
    uint32_t rows = 0;  // written so far, the header row included
    std::vector<size_t> widths;
  };

  // Loads the library (see LoadXlsxLibrary) and makes the temporary file.
  XlsxWorkbook();
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  // A sheet with its header row of `columns`.
  Sheet addSheet(const char* name, const std::vector<std::string_view>& columns);
  // A row's sub-rows follow it: the button that folds them goes on its row,
  // above them.
  void foldBelowEachRow(const Sheet& sheet);
  void writeRow(Sheet& sheet, const SheetRow& row);
  // Sets the columns' widths, the filter and the header in view.
  void endSheet(const Sheet& sheet);
  // Closes the workbook and copies it to `out`.
  void finish(OutputWriter& out);

 private:
  struct WorkbookFree {
    const XlsxLibrary* library;
    void operator()(lxw_workbook* workbook) const { library->lxwWorkbookFree(workbook); }
  };

  void check(lxw_error error) const;
  lxw_format* numberFormat(const char* form);
  void writeCell(Sheet& sheet, uint16_t column, const SheetCell& cell);

  XlsxLibrary library_;
  UnlinkedFile file_;
  std::unique_ptr<lxw_workbook, WorkbookFree> workbook_;
  lxw_format* header_;
  lxw_format* dateTime_;
  lxw_format* date_;
};

}  // namespace varnolt::report
