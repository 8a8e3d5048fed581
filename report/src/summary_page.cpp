/*
 * Writes the HTML page of hours by project: a header that says which hours count, the table, a
 * stacked chart where there is a history, and the forecast's chart where there is a forecast.
 * WriteSummaryPage makes a SummaryPage for one call and runs write(), which streams the parts in
 * order, so each must be complete when its turn comes. Table and chart both spread a row's done
 * hours over the columns with WorkByColumn, which is why headings, cells and bars agree by
 * position. Task names and the input path pass through one shared HtmlText.
 */
#include "summary_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/task_texts.h"
#include "forecast_chart.h"
#include "forecast_text.h"
#include "html_figures.h"
#include "html_page.h"
#include "html_text.h"
#include "iso_local_time.h"
#include "report/output_writer.h"
#include "value_text.h"
#include "summary_chart.h"
#include "svg_markup.h"
#include "summary_columns.h"

namespace varnolt::report {

using analysis::DoneWork;
using analysis::SubtreeHours;
using analysis::SummaryRow;
using analysis::SummaryTable;

namespace {

// The table and the chart after the head, in the page's order of
// sections; the series' colours, each also told by the legend and the
// bars' titles, for light and dark screens.
const std::string_view kStyle = R"css(<style>
.summary { order: 3; }
.summary table { border-collapse: collapse; min-width: 100%; font-variant-numeric: tabular-nums; }
.summary th, .summary td {
  padding: .25rem .5rem; border-bottom: 1px solid var(--rule); text-align: right; white-space: nowrap;
}
.summary th[scope="row"] { text-align: left; font-weight: 600; min-width: 14rem; white-space: pre-wrap; }
.summary thead th { font-size: .87rem; color: var(--muted); }
.summary thead th:first-child { text-align: left; }
.summary tfoot th, .summary tfoot td { font-weight: 700; border-top: 2px solid var(--rule); }
.summary .done-bar { width: 6rem; height: .6rem; vertical-align: baseline; margin-right: .4rem; }
.summary .done-bar rect { fill: var(--bar); }
.summary .done-bar .track { fill: var(--track); }
.summary .table-scroll { overflow-x: auto; }
.summary td.forecast { text-align: left; }
.plot.stacked .s0 { fill: #4a86c8; } .plot.stacked .s1 { fill: #d9822b; }
.plot.stacked .s2 { fill: #3d9a5b; } .plot.stacked .s3 { fill: #b04a6f; }
.plot.stacked .s4 { fill: #7a62b8; } .plot.stacked .s5 { fill: #8c7a3f; }
.plot.stacked .s6 { fill: #3a9ea5; } .plot.stacked .s7 { fill: #8a8f98; }
.plot.stacked .legend text { fill: var(--ink); }
</style>
)css";

const std::string_view kEveryTop = "Every top-level task";
const std::string_view kNoTask = "No tasks";

std::string DayOf(const wxDateTime& instant) { return std::string(IsoLocalTime(instant).date()); }

// What the done hours count, in words.
std::string SelectionText(const ReportContext& context) {
  // Either bound may be missing, and one flag words both. With an inclusive start and no end the
  // text ends in "from" and the day; with two exclusive bounds it has "after" one day and "before"
  // the other.
  const bool start = context.startDate.IsValid();
  const bool end = context.endDate.IsValid();
  if (!start && !end) return "hours of every completed task";
  std::string text = "hours of the tasks completed";
  if (start) text += (context.boundsInclusive ? " from " : " after ") + DayOf(context.startDate);
  if (end) text += (context.boundsInclusive ? " through " : " before ") + DayOf(context.endDate);
  return text;
}

// Keeps references to the caller's table, tops, context and writer, so it must not outlast the
// call that makes it.
class SummaryPage {
 public:
  SummaryPage(const SummaryTable& table, const analysis::ReportedTops& tops, const ReportContext& context,
              OutputWriter& out)
      : table_(table), tops_(tops), context_(context), out_(out), text_(context.encoding) {}

  void write() {
    const std::string title = titleText();
    WritePageStart(title + " \xe2\x80\x93 hours by project", out_);  // U+2013, an en dash
    out_.append(kStyle);
    out_.append("<header>\n<h1>");
    out_.append(title);
    out_.append("</h1>\n<p class=\"source\">");
    out_.append(text_.escapeUtf8(context_.inputPath));
    out_.append(": ");
    out_.append(SelectionText(context_));
    out_.append("</p>\n</header>\n<section class=\"summary\">\n<h2>Hours by project</h2>");
    out_.endLine();
    writeTable();
    // A unit alone is not enough: without columns the chart would have no bars to draw.
    if (table_.unit != analysis::HistoryUnit::None && !table_.columns.empty()) writeChart();
    out_.append("</section>");
    out_.endLine();
    if (tops_.forecast) WriteForecastChart(*tops_.forecast, tops_, out_);
    WritePageEnd(out_);
  }

 private:
  // The test for rows has to come before front(), which needs one. The name is returned already
  // escaped, because write() appends the title to the heading as it is.
  std::string titleText() {
    if (table_.tops > 1) return std::string(kEveryTop);
    if (table_.rows.empty()) return std::string(kNoTask);
    return std::string(text_.escape(analysis::TaskName(table_.rows.front().task)));
  }

  // The scale for the bars in the table. Figures that are not finite are passed over, as one
  // infinite row would flatten the others. The result is 0 when no row has hours above 0, and
  // writeFigures then draws no bars.
  double mostDone() const {
    double most = 0;
    for (const SummaryRow& row : table_.rows) {
      if (std::isfinite(row.done.hours)) most = std::max(most, row.done.hours);
    }
    return most;
  }

  void writeTable() {
    out_.append("<div class=\"table-scroll\"><table>\n<thead><tr><th scope=\"col\">Task</th>");
    out_.append("<th scope=\"col\">Done (h)</th><th scope=\"col\">Tasks</th><th scope=\"col\">Total</th>");
    out_.append("<th scope=\"col\">Remaining</th><th scope=\"col\">Completed</th>");
    for (const analysis::SummaryColumn& column : table_.columns) {
      out_.append("<th scope=\"col\">");
      out_.append(column.label);
      out_.append("</th>");
    }
    // The period headings above follow the columns, while the cells in writeFigures also need a
    // unit. A table without a unit must therefore have no columns, or the headings would outnumber
    // the cells.
    if (table_.unit != analysis::HistoryUnit::None) out_.append("<th scope=\"col\">Average</th>");
    const bool forecasts = !table_.forecasts.empty();
    if (forecasts) writeForecastHeadings();
    out_.append("</tr></thead>\n<tbody>");
    out_.endLine();
    const double most = mostDone();
    // Moves on when its row is reached, so the forecasts must be in the order of the rows.
    auto forecast = table_.forecasts.begin();
    for (size_t index = 0; index < table_.rows.size(); ++index) {
      const SummaryRow& row = table_.rows[index];
      out_.append("<tr data-level=\"");
      AppendCount(row.level, out_);
      out_.append("\"><th scope=\"row\" style=\"padding-left: ");
      // Indents by 1.5rem a level in whole numbers: the halved product gives the whole part, and
      // an odd level adds the .5. Level 2 gives 3rem; level 3 gives 9 / 2 = 4 and so 4.5rem.
      AppendCount(row.level * 3 / 2, out_);
      out_.append(row.level % 2 == 1 ? ".5rem\">" : "rem\">");
      out_.append(text_.escape(analysis::TaskName(row.task)));
      out_.append("</th>");
      writeFigures(row.done, analysis::SubtreeHoursOf(row.figures), most);
      if (forecast != table_.forecasts.end() && forecast->row == index) {
        writeForecastCells(&(forecast++)->forecast);
      } else if (forecasts) {
        writeForecastCells(nullptr);
      }
      out_.append("</tr>");
      out_.endLine();
    }
    out_.append("</tbody>\n<tfoot><tr class=\"sum\"><th scope=\"row\">Sum</th>");
    // A scale of 0 leaves the bar out.
    writeFigures(table_.totalDone, table_.totalFigures, 0);
    if (forecasts) writeForecastCells(nullptr);
    out_.append("</tr></tfoot>\n</table></div>");
    out_.endLine();
  }

  // The rows one level below their tops have a forecast of their own: the
  // days by which its shares of the runs are done.
  void writeForecastHeadings() {
    for (size_t odds = 0; odds < analysis::kForecastOdds.size(); ++odds) {
      out_.append("<th scope=\"col\" title=\"The day by which ");
      out_.append(OddsHeading(odds));
      out_.append(" of the forecast's runs are done\">Done ");
      out_.append(OddsHeading(odds));
      out_.append("</th>");
    }
  }

  // The days of a forecast, or why it has none in one cell across them;
  // empty cells for a row without one.
  void writeForecastCells(const analysis::Forecast* forecast) {
    const size_t columns = analysis::kForecastOdds.size();
    if (forecast == nullptr) {
      for (size_t cell = 0; cell < columns; ++cell) out_.append("<td></td>");
      return;
    }
    const ForecastCells cells = ForecastCellsOf(*forecast);
    // No days means that the forecast gives a reason instead. The single cell spans as many
    // columns as writeForecastHeadings wrote.
    if (cells.days.empty()) {
      out_.append("<td class=\"forecast\" colspan=\"");
      AppendCount(columns, out_);
      out_.append("\">");
      out_.append(cells.reason);
      out_.append("</td>");
      return;
    }
    for (const std::string& day : cells.days) {
      out_.append("<td class=\"forecast\">");
      out_.append(day);
      out_.append("</td>");
    }
  }

  // A row's cells; its done hours with a bar on the scale of the row that
  // did most, none in the sums' row.
  void writeFigures(const DoneWork& done, const SubtreeHours& hours, double most) {
    out_.append("<td class=\"done\">");
    // Also guards the division below. With 40 hours as the most, a row of 10 has a share of 0.25
    // and a bar 25 wide in the 100 wide box. A figure that is not finite gets an empty track, and
    // the clamp keeps negative hours from giving a negative width.
    if (most > 0) {
      const double share = std::isfinite(done.hours) ? std::clamp(done.hours / most, 0.0, 1.0) : 0;
      out_.append("<svg class=\"done-bar\" viewBox=\"0 0 100 8\" preserveAspectRatio=\"none\" aria-hidden=\"true\">");
      out_.append("<rect class=\"track\" width=\"100\" height=\"8\"/><rect height=\"8\" width=\"");
      AppendSvgNumber(share * 100, 2, out_);
      out_.append("\"/></svg>");
    }
    WriteHtmlFigure(done.hours, out_);
    out_.append("</td><td class=\"tasks\">");
    AppendCount(done.tasks, out_);
    out_.append("</td><td class=\"total\">");
    WriteHtmlFigure(hours.total, out_);
    out_.append("</td><td class=\"remaining\">");
    WriteHtmlFigure(hours.remaining, out_);
    out_.append("</td><td class=\"completed\">");
    WriteHtmlFigure(hours.percentCompleted, out_);
    out_.append("%</td>");
    if (table_.unit == analysis::HistoryUnit::None) return;
    for (const analysis::PeriodWork& work : WorkByColumn(done, table_.columns)) {
      out_.append("<td class=\"period\">");
      WriteHtmlFigure(work.hours, out_);
      out_.append("</td>");
    }
    out_.append("<td class=\"average\">");
    WriteHtmlFigure(AverageHours(done, table_.columns.size()), out_);
    out_.append("</td>");
  }

  // One series for each row of the first level below the tops, or for
  // each top where the table has no deeper row; then the tops' own hours,
  // which no such row holds, in a series of their own where there are any.
  std::vector<StackedSeries> seriesOfRows() {
    // One deeper row anywhere switches the whole chart to level 1. A top with nothing below it
    // then has no series of its own and shows through the tops' shared series.
    const bool deeper = std::any_of(table_.rows.begin(), table_.rows.end(),
                                    [](const SummaryRow& row) { return row.level > 0; });
    const uint32_t level = deeper ? 1 : 0;
    std::vector<StackedSeries> series;
    StackedSeries tops{"Top tasks themselves", std::vector<double>(table_.columns.size(), 0.0)};
    bool topsDone = false;
    for (const SummaryRow& row : table_.rows) {
      if (deeper && row.level == 0 && countsOwn(row)) {
        const int64_t period = analysis::PeriodOf(table_.unit, row.figures.completedOn);
        // Adds the top's own hours to the column of the period it was completed in. Tops that
        // share a period add up: 3 and 2 hours in one month make 5. A period without a column adds
        // nothing.
        for (size_t column = 0; column < table_.columns.size(); ++column) {
          if (table_.columns[column].period == period) tops.hours[column] += row.figures.hoursNeeded;
        }
        topsDone = true;
      }
      // Rows of other levels get no series; with deeper rows, that leaves out the tops as well as
      // the rows from level 2 down.
      if (row.level != level) continue;
      StackedSeries& one = series.emplace_back();
      // Escaped here because StackedSeries takes its name as escaped text.
      one.name = text_.escape(analysis::TaskName(row.task));
      for (const analysis::PeriodWork& work : WorkByColumn(row.done, table_.columns)) one.hours.push_back(work.hours);
    }
    // Added last, so it is stacked above the other series.
    if (topsDone) series.push_back(std::move(tops));
    return series;
  }

  // Whether a row's own task is among those whose hours count.
  bool countsOwn(const SummaryRow& row) const {
    const wxDateTime& completedOn = row.figures.completedOn;
    // The date is tested for validity first, so a task not completed never reaches the comparison
    // with the bounds.
    return completedOn.IsValid() &&
           analysis::IsReported(completedOn, context_.startDate, context_.endDate, context_.boundsInclusive);
  }

  void writeChart() {
    // write() calls this with a unit set, so what is not weeks is months.
    const bool weeks = table_.unit == analysis::HistoryUnit::Week;
    std::vector<std::string> labels;
    // Labels follow the order of the columns, as the hours in each series do, so the two match by
    // index.
    for (const analysis::SummaryColumn& column : table_.columns) labels.push_back(column.label);
    out_.append("<figure class=\"chart\"><figcaption>");
    out_.append(weeks ? "Hours done by week" : "Hours done by month");
    out_.append("</figcaption>");
    out_.endLine();
    const std::string title = weeks ? "Hours done each week, by project" : "Hours done each month, by project";
    WriteStackedChart(labels, seriesOfRows(), title, out_);
    out_.append("</figure>");
    out_.endLine();
  }

  const SummaryTable& table_;
  const analysis::ReportedTops& tops_;
  const ReportContext& context_;
  OutputWriter& out_;
  HtmlText text_;
};

}  // namespace

void WriteSummaryPage(const SummaryTable& table, const analysis::ReportedTops& tops, const ReportContext& context,
                      OutputWriter& out) {
  SummaryPage(table, tops, context, out).write();
}

}  // namespace varnolt::report
