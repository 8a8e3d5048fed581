#pragma once

#include <string>
#include <string_view>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/history.h"
#include "analysis/local_days.h"
#include "analysis/reported_outline.h"
#include "analysis/subtree_hours.h"
#include "analysis/task_figures.h"
#include "path_text.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// The report as one JSON document, written as the tasks come: the input's
// name, the form, the period, the totals, then the tasks, each on a line of
// its own. In the indented form each task holds its sub-tasks in
// "sub_tasks", whose array closes when the walk leaves the task; in the flat
// form the tasks are one list. Each task also tells where it stands in the
// outline: its "id", its "parent"'s and its "path" of names from its top
// down to it. Figures that are not finite are null.
//
// In the lines form (JsonLinesReport) each task is an object on a line of
// its own, "type" "task", holding no other; a last line, "type" "totals",
// holds what the document holds but the tasks.
class JsonReport {
 public:
  JsonReport(OutputWriter& out, const ReportContext& context) : out_(out), context_(context) {}
  // A report that composes tasks after those another one wrote, the last
  // of them at `levelBefore`, and writes nothing before them.
  JsonReport(OutputWriter& out, const ReportContext& context, std::optional<uint32_t> levelBefore);
  // Goes on after the tasks that another report composed, the last of
  // them at `level`.
  void resumeAfter(std::optional<uint32_t> level);

  // Writes everything up to the opening of the task list.
  void begin(const analysis::ReportedTops& tops);
  void writeTask(const analysis::ShownTask& entry);
  // Closes the tasks still open and the document, with the history rows
  // when they were asked for.
  void finish(const analysis::ReportedTops& tops, const std::vector<analysis::HistoryRow>& history);

 protected:
  struct LineForm {};
  JsonReport(OutputWriter& out, const ReportContext& context, LineForm lines);

 private:
  void writeHead(const analysis::ReportedTops& tops);
  void writeTaskMembers(const analysis::ShownTask& entry);
  void writePlace(const analysis::ShownTask& entry);
  void writeHistory(const std::vector<analysis::HistoryRow>& history);
  void writePeriod();
  void writeTotals(const analysis::SubtreeHours& hours);
  void writeTaskFigures(const analysis::TaskFigures& figures);
  void writeHistoryRow(const analysis::HistoryRow& row);
  void writeKey(std::string_view key);
  void writeString(std::string_view text, TextEncoding encoding);
  void writeInstant(const wxDateTime& instant);
  void startItem();
  void closeTask();

  OutputWriter& out_;
  const ReportContext& context_;
  // One mark for the task list and one for each open task's sub-task list:
  // whether an item was written into it, so that the next one needs a comma.
  std::vector<bool> listStarted_;
  std::string text_;  // the string being composed, kept to reuse its memory
  analysis::LocalDays days_;  // of the completion times written
  PathText path_{","};  // the strings of the names of a path, as members of its list
  bool lines_ = false;
};

// The report as JSON lines: one object a line, for a tool that reads a line
// at a time, whatever the depth of the outline. A line needs nothing of the
// lines before it, so that parts compose on their own.
class JsonLinesReport : public JsonReport {
 public:
  JsonLinesReport(OutputWriter& out, const ReportContext& context) : JsonReport(out, context, LineForm{}) {}
  JsonLinesReport(OutputWriter& out, const ReportContext& context, std::optional<uint32_t> /*levelBefore*/)
      : JsonLinesReport(out, context) {}
  void resumeAfter(std::optional<uint32_t> /*level*/) {}
};

}  // namespace varnolt::report
