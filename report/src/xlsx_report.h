#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "analysis/history.h"
#include "analysis/reported_outline.h"
#include "analysis/task_figures.h"
#include "report/report_context.h"
#include "sheet_rows.h"
#include "unlinked_file.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace varnolt::report {

class OutputWriter;

// The report as a workbook for spreadsheets: a sheet "Tasks" of one row a
// task in the CSV report's columns, figures as numbers, completions as
// dates and every text as text, the indented form's levels as the sheet's
// outline; with every top task a sheet "Totals" of their sums, and with a
// history a sheet "History". Each sheet's header row stays in view and
// filters the rows below it. The library writes the workbook row by row,
// holding one row at a time, into a temporary file; once the workbook is
// whole, the file is copied to the output, so a run that fails on its way
// writes nothing.
class XlsxReport {
 public:
  XlsxReport(OutputWriter& out, const ReportContext& context);
  ~XlsxReport();
  XlsxReport(const XlsxReport&) = delete;
  XlsxReport& operator=(const XlsxReport&) = delete;

  // Starts the sheet of the tasks with its header row.
  void begin(const analysis::ReportedTops& tops);
  void writeTask(const analysis::ShownTask& entry);
  // Adds the sheets of the sums and of the history, then closes the
  // workbook and copies it to the output.
  void finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history);

 private:
  struct Sheet {
    lxw_worksheet* sheet = nullptr;
    uint32_t rows = 0;  // written so far, the header row included
    std::vector<size_t> widths;
  };
  struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const;
  };

  Sheet addSheet(const char* name, const std::vector<std::string_view>& columns);
  void writeRow(Sheet& sheet, const SheetRow& row);
  void writeCell(Sheet& sheet, uint16_t column, const SheetCell& cell);
  void endSheet(const Sheet& sheet);

  OutputWriter& out_;
  const ReportContext& context_;
  UnlinkedFile file_;
  std::unique_ptr<lxw_workbook, WorkbookFree> workbook_;
  lxw_format* header_;
  lxw_format* dateTime_;
  lxw_format* date_;
  Sheet tasks_;
};

}  // namespace varnolt::report
