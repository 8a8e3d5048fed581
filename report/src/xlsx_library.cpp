/*
 * Opens a shared library at run time and fills a table of function pointers from it, through which
 * the workbook then calls. The Loader's constructor opens the library, and find() looks up one
 * symbol for each member of the table; the first failure throws, so a table that is returned holds
 * no null pointer. The Loader ends with LoadXlsxLibrary() but leaves its handle open, as the
 * pointers handed out need the library mapped.
 */
#include "xlsx_library.h"

#include <dlfcn.h>

#include <string>

#include "base/fatal_message.h"

namespace varnolt::report {
namespace {

class Loader {
 public:
  Loader(const char* library, const char* package) : library_(library), package_(package) {
    // Bound now, as the program itself is: a function missing from an older
    // library shows at once, not midway through a workbook.
    handle_ = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) fail("");
  }

  // The cast takes its signature from the member passed in. dlsym() gives a bare address, so
  // nothing checks that `name` belongs to that member: a mismatched pair would compile and call
  // the wrong function.
  template <typename Function>
  void find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle_, name));
    if (function == nullptr) fail(std::string(" (it has no ") + name + ")");
  }

 private:
  // A missing function reads "Can't load libxlsxwriter.so.4 for the workbook (it has no
  // workbook_close): install libxlsxwriter4, terminating".
  [[noreturn]] void fail(const std::string& why) const {
    throw FatalMessage{std::string("Can't load ") + library_ + " for the workbook" + why + ": install " + package_ +
                       ", terminating"};
  }

  const char* library_;
  const char* package_;
  void* handle_;
};

}  // namespace

XlsxLibrary LoadXlsxLibrary(const char* library, const char* package) {
  Loader loader(library, package);
  XlsxLibrary functions{};
  loader.find(functions.workbookNewOpt, "workbook_new_opt");
  loader.find(functions.workbookAddFormat, "workbook_add_format");
  loader.find(functions.workbookAddWorksheet, "workbook_add_worksheet");
  loader.find(functions.workbookClose, "workbook_close");
  loader.find(functions.lxwWorkbookFree, "lxw_workbook_free");
  loader.find(functions.lxwStrerror, "lxw_strerror");
  loader.find(functions.formatSetBold, "format_set_bold");
  loader.find(functions.formatSetNumFormat, "format_set_num_format");
  loader.find(functions.worksheetWriteString, "worksheet_write_string");
  loader.find(functions.worksheetWriteNumber, "worksheet_write_number");
  loader.find(functions.worksheetWriteDatetime, "worksheet_write_datetime");
  loader.find(functions.worksheetSetRowOpt, "worksheet_set_row_opt");
  loader.find(functions.worksheetSetColumn, "worksheet_set_column");
  loader.find(functions.worksheetAutofilter, "worksheet_autofilter");
  loader.find(functions.worksheetFreezePanes, "worksheet_freeze_panes");
  loader.find(functions.worksheetOutlineSettings, "worksheet_outline_settings");
  return functions;
}

}  // namespace varnolt::report
