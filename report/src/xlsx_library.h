#pragma once

#include <xlsxwriter.h>

namespace varnolt::report {

// The name the workbooks' library is loaded by, and the distribution's
// package that installs it.
inline constexpr const char* kXlsxLibraryName = "libxlsxwriter.so.4";
inline constexpr const char* kXlsxLibraryPackage = "libxlsxwriter4";

// The functions of the workbooks' library that the workbook calls. The
// library and what it links (compression, cryptography) are loaded by the
// first workbook of a run and not before, so that every other run maps none
// of them and runs in the address space it did without workbooks.
// Each is named as the library names it, in our case.
struct XlsxLibrary {
  decltype(&workbook_new_opt) workbookNewOpt;
  decltype(&workbook_add_format) workbookAddFormat;
  decltype(&workbook_add_worksheet) workbookAddWorksheet;
  decltype(&workbook_close) workbookClose;
  decltype(&lxw_workbook_free) lxwWorkbookFree;
  decltype(&lxw_strerror) lxwStrerror;
  decltype(&format_set_bold) formatSetBold;
  decltype(&format_set_num_format) formatSetNumFormat;
  decltype(&worksheet_write_string) worksheetWriteString;
  decltype(&worksheet_write_number) worksheetWriteNumber;
  decltype(&worksheet_write_datetime) worksheetWriteDatetime;
  decltype(&worksheet_set_row_opt) worksheetSetRowOpt;
  decltype(&worksheet_set_column) worksheetSetColumn;
  decltype(&worksheet_autofilter) worksheetAutofilter;
  decltype(&worksheet_freeze_panes) worksheetFreezePanes;
  decltype(&worksheet_outline_settings) worksheetOutlineSettings;
};

// Loads the library of that name and finds its functions. Throws a
// FatalMessage that names `library` and `package` where it cannot be loaded
// or lacks one of them. The library stays loaded for the rest of the run:
// what it linked may not be unloaded safely.
XlsxLibrary LoadXlsxLibrary(const char* library = kXlsxLibraryName, const char* package = kXlsxLibraryPackage);

}  // namespace varnolt::report
