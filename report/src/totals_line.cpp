/*
 * Composes the sums over the top-level tasks as one line, piece by piece, formatting each number
 * in a stack buffer and passing the writer a view of just the characters written.
 */
#include "totals_line.h"

#include <charconv>
#include <string_view>

#include "figure_text.h"
#include "report/output_writer.h"

namespace varnolt::report {

namespace {

void AppendFigure(double figure, OutputWriter& out) {
  char text[kFigureTextMax];
  out.append(std::string_view(text, static_cast<size_t>(WriteFigure(figure, text) - text)));
}

}  // namespace

void WriteTotalsLine(size_t topTasks, const analysis::SubtreeHours& sums, OutputWriter& out) {
  // A 64-bit count has at most 20 digits; to_chars adds no terminator, so the length is taken from
  // its end pointer.
  char count[24];
  out.endLine();
  out.append("Top-level tasks: ");
  out.append(std::string_view(count, static_cast<size_t>(std::to_chars(count, count + sizeof count, topTasks).ptr - count)));
  out.append("; Completed: ");
  AppendFigure(sums.percentCompleted, out);
  out.append("%; Hours: total ");
  AppendFigure(sums.total, out);
  out.append(", spent ");
  AppendFigure(sums.spent, out);
  out.append(", remaining ");
  AppendFigure(sums.remaining, out);
  out.endLine();
}

}  // namespace varnolt::report
