/*
 * Drives the writing of the whole page in one pass, from the first tag to the last. The calls must
 * come in order: begin writes the head, the summary and the charts and leaves the tasks' section
 * open, writeTask hands the tasks on to the tree, and finish closes the tree, the section and the
 * page. The text helper is shared with the tree, and its result lasts until its next call, so
 * escaped text is appended at once or copied.
 */
#include "html_report.h"

#include <string>
#include <string_view>

#include "analysis/subtree_hours.h"
#include "analysis/task_texts.h"
#include "completion_charts.h"
#include "forecast_chart.h"
#include "html_figures.h"
#include "html_page.h"
#include "iso_local_time.h"
#include "report/output_writer.h"
#include "value_text.h"

namespace varnolt::report {
namespace {

// These two fixed titles go onto the page without passing through the escaping, so they must hold
// no markup characters.
const std::string_view kEveryTop = "Every top-level task";
const std::string_view kNoTask = "No tasks";

// Which tasks the page shows, in words: the bounds of an exclusive period
// are instants, those of an inclusive one whole days.
std::string SelectionText(const ReportContext& context) {
  // Either bound may be absent, and its words are then left out. With neither, the text is just
  // "the tasks completed".
  const bool start = context.startDate.IsValid();
  const bool end = context.endDate.IsValid();
  if (!context.flat) return "every task";
  if (context.boundsInclusive) {
    std::string text = "the tasks completed";
    if (start) text += " from " + std::string(IsoLocalTime(context.startDate).date());
    if (end) text += " through " + std::string(IsoLocalTime(context.endDate).date());
    return text;
  }
  std::string text = "the tasks completed";
  if (start) text += " after " + DateAndMinute(context.startDate);
  // The joining word is needed only when both bounds are there: "after 2026-09-01 00:00 and before
  // 2026-09-15 14:30".
  if (start && end) text += " and";
  if (end) text += " before " + DateAndMinute(context.endDate);
  return text;
}

}  // namespace

// The tree keeps a reference to the text helper, which is declared before it and so is built first
// and destroyed last. The writer and the context are held by reference too and must outlive the
// report.
HtmlReport::HtmlReport(OutputWriter& out, const ReportContext& context)
    : out_(out), context_(context), text_(context.encoding), tasks_(context.flat, text_, out) {}

void HtmlReport::begin(const analysis::ReportedTops& tops) {
  // The title is held as a string of its own because it is written twice, in the page's title and
  // in the heading.
  const std::string title = titleOf(tops);
  WritePageStart(title + " \xe2\x80\x93 hours", out_);  // U+2013, an en dash
  out_.append("<header>\n<h1>");
  out_.append(title);
  out_.append("</h1>");
  out_.endLine();
  writeSource();
  if (tops.totals) {
    writeTotals(*tops.totals);
    writeTops(tops.entries);
  } else if (!tops.entries.empty()) {
    // Without sums over the tops, the first entry stands for the page: its figures are the totals
    // here, and titleOf takes its name for the heading.
    writeTotals(analysis::SubtreeHoursOf(tops.entries.front().figures));
  } else {
    out_.append("<p class=\"empty\">The outline holds no task.</p>");
    out_.endLine();
  }
  // Beside the whole outline's figures, what was done inside the period.
  if (tops.done) {
    out_.append("<p class=\"period-totals\">Done in the period: ");
    WriteHtmlFigure(tops.done->hours, out_);
    out_.append(" h in ");
    AppendCount(tops.done->tasks, out_);
    out_.append(tops.done->tasks == 1 ? " task</p>" : " tasks</p>");
    out_.endLine();
  }
  out_.append("</header>");
  out_.endLine();
  WriteCompletionCharts(context_, tops, out_);
  if (tops.forecast) WriteForecastChart(*tops.forecast, tops, out_);
  out_.append("<section class=\"tasks\">\n<h2>");
  out_.append(context_.flat ? "Tasks completed in the period" : "Tasks");
  out_.append("</h2>");
  out_.endLine();
}

// What the page is of, escaped: its title and its heading.
std::string HtmlReport::titleOf(const analysis::ReportedTops& tops) {
  if (tops.totals) return std::string(kEveryTop);
  if (tops.entries.empty()) return std::string(kNoTask);
  // The copy is needed: the escaped view points into the helper's buffers, which writeSource uses
  // again for the path.
  return std::string(text_.escape(analysis::TaskName(tops.entries.front().task)));
}

// The path comes from the command line, not from the document: it is read
// as UTF-8 whatever table the document took.
void HtmlReport::writeSource() {
  out_.append("<p class=\"source\">");
  out_.append(text_.escapeUtf8(context_.inputPath));
  out_.append(": ");
  out_.append(SelectionText(context_));
  out_.append("</p>");
  out_.endLine();
}

void HtmlReport::writeTotals(const analysis::SubtreeHours& hours) {
  out_.append("<div class=\"totals\">");
  WriteShareBar(hours.percentCompleted, out_);
  out_.append(" ");
  WriteSubtreeHours(hours, out_);
  out_.append("</div>");
  out_.endLine();
}

void HtmlReport::writeTops(const std::vector<analysis::OutlineEntry>& tops) {
  out_.append("<ul class=\"tops\">");
  out_.endLine();
  for (const analysis::OutlineEntry& top : tops) {
    const analysis::SubtreeHours hours = analysis::SubtreeHoursOf(top.figures);
    out_.append("<li class=\"row\"><span class=\"name\">");
    out_.append(text_.escape(analysis::TaskName(top.task)));
    out_.append("</span> ");
    WriteShareBar(hours.percentCompleted, out_);
    out_.append(" <span class=\"figures\">");
    WriteSubtreeHours(hours, out_);
    out_.append("</span></li>");
    out_.endLine();
  }
  out_.append("</ul>");
  out_.endLine();
}

void HtmlReport::writeTask(const analysis::ShownTask& entry) {
  // Remembered for finish, which writes a sentence in place of the tasks if none came.
  anyTask_ = true;
  tasks_.add(entry);
}

void HtmlReport::finish(const analysis::ReportedTops& /*tops*/,
                        const std::vector<analysis::HistoryRow>& /*history*/) {
  // The tree holds back its last task until it knows whether sub-tasks follow, so it must be
  // closed before the section is; otherwise that task would be missing and its sub-trees left
  // open.
  tasks_.close();
  if (!anyTask_) {
    out_.append(context_.flat ? "<p class=\"empty\">No task was completed in the period.</p>"
                              : "<p class=\"empty\">No task to show.</p>");
    out_.endLine();
  }
  out_.append("</section>");
  out_.endLine();
  WritePageEnd(out_);
}

}  // namespace varnolt::report
