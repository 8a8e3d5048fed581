/*
 * Checks the loading of the workbook library at run time, both when it fails and when it succeeds.
 * The failing loads go through a helper that turns the FatalMessage into a string, so the whole
 * wording is compared. The last test compares the loaded function pointers with the functions
 * linked into the test.
 */
#include "xlsx_library.h"

#include <gtest/gtest.h>

#include <string>

#include "base/fatal_message.h"

namespace varnolt::report {
namespace {

// A load that succeeds gives "loaded", so a missing failure shows up as a mismatch of texts.
// Exceptions of other types pass through to the test.
std::string FailureOf(const char* library) {
  try {
    LoadXlsxLibrary(library, "the-package");
  } catch (const FatalMessage& failure) {
    return failure.text;
  }
  return "loaded";
}

TEST(XlsxLibrary, LibraryThatIsNotInstalledNamesItAndItsPackage) {
  EXPECT_EQ(FailureOf("libvarnolt-absent.so.1"),
            "Can't load libvarnolt-absent.so.1 for the workbook: install the-package, terminating");
}

TEST(XlsxLibrary, LibraryWithoutTheFunctionsNamesTheFirstMissing) {
  // The C library can be opened but has no workbook functions, so this load gets past the opening
  // and fails at the lookup of a name.
  EXPECT_EQ(FailureOf("libc.so.6"),
            "Can't load libc.so.6 for the workbook (it has no workbook_new_opt): install the-package, terminating");
}

// Each pointer is the function of its name: the test links the library
// itself, so that the loaded one is the same and its functions are too.
TEST(XlsxLibrary, InstalledLibraryGivesEachFunctionByItsName) {
  const XlsxLibrary library = LoadXlsxLibrary();
  EXPECT_EQ(library.workbookNewOpt, &workbook_new_opt);
  EXPECT_EQ(library.workbookAddFormat, &workbook_add_format);
  EXPECT_EQ(library.workbookAddWorksheet, &workbook_add_worksheet);
  EXPECT_EQ(library.workbookClose, &workbook_close);
  EXPECT_EQ(library.lxwWorkbookFree, &lxw_workbook_free);
  EXPECT_EQ(library.lxwStrerror, &lxw_strerror);
  EXPECT_EQ(library.formatSetBold, &format_set_bold);
  EXPECT_EQ(library.formatSetNumFormat, &format_set_num_format);
  EXPECT_EQ(library.worksheetWriteString, &worksheet_write_string);
  EXPECT_EQ(library.worksheetWriteNumber, &worksheet_write_number);
  EXPECT_EQ(library.worksheetWriteDatetime, &worksheet_write_datetime);
  EXPECT_EQ(library.worksheetSetRowOpt, &worksheet_set_row_opt);
  EXPECT_EQ(library.worksheetSetColumn, &worksheet_set_column);
  EXPECT_EQ(library.worksheetAutofilter, &worksheet_autofilter);
  EXPECT_EQ(library.worksheetFreezePanes, &worksheet_freeze_panes);
  EXPECT_EQ(library.worksheetOutlineSettings, &worksheet_outline_settings);
}

}  // namespace
}  // namespace varnolt::report
