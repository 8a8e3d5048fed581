/*
 * Turns figures, instants and hour sums into the text and small elements that the page shows.
 * Numbers are first written to a local character buffer and appended or copied from there.
 * WriteHtmlFigure is the common path for visible figures: the share bar's text and the hour parts
 * go through it, while the bar's attribute takes the plain rounded text.
 */
#include "html_figures.h"

#include <cmath>
#include <string_view>

#include "exact_figure.h"
#include "figure_text.h"
#include "iso_local_time.h"
#include "report/output_writer.h"

namespace varnolt::report {
namespace {

void WriteHoursPart(std::string_view label, double hours, OutputWriter& out) {
  out.append(label);
  WriteHtmlFigure(hours, out);
  out.append(" h");
}

}  // namespace

std::string RoundedFigure(double figure) {
  char text[kFigureTextMax];
  return std::string(text, static_cast<size_t>(WriteFigure(figure, text) - text));
}

void AppendRoundedFigure(double figure, OutputWriter& out) {
  char text[kFigureTextMax];
  out.append(std::string_view(text, static_cast<size_t>(WriteFigure(figure, text) - text)));
}

std::string DateAndMinute(const wxDateTime& instant) {
  // The date can be longer than ten characters, as for a year beyond 9999, so the minute is found
  // from the date's length: the T is skipped and five characters are taken. Both parts are copied
  // into the result, since their views point into `time`.
  const IsoLocalTime time(instant);
  // The instant is "2026-09-15T14:30:00+02:00".
  return std::string(time.date()) + " " + std::string(time.instant().substr(time.date().size() + 1, 5));
}

void WriteHtmlFigure(double figure, OutputWriter& out) {
  // Not a number and the infinities have no exact text to carry.
  if (!std::isfinite(figure)) return AppendRoundedFigure(figure, out);
  char exact[kExactFigureTextMax];
  const std::string_view exactText(exact, static_cast<size_t>(WriteExactFigure(figure, exact) - exact));
  char rounded[kFigureTextMax];
  const std::string_view roundedText(rounded, static_cast<size_t>(WriteFigure(figure, rounded) - rounded));
  if (roundedText == exactText) return out.append(roundedText);
  out.append("<data value=\"");
  out.append(exactText);
  out.append("\">");
  out.append(roundedText);
  out.append("</data>");
}

void WriteShareBar(double percentCompleted, OutputWriter& out) {
  // Both branches below close the value attribute opened here. No element may stand inside it, so
  // the bar's value does not go through WriteHtmlFigure.
  out.append("<span class=\"share\"><progress aria-label=\"completed\" max=\"100\" value=\"");
  if (!std::isfinite(percentCompleted)) {
    out.append("0\"></progress> <span class=\"pct\">no hours</span></span>");
    return;
  }
  // A share outside 0 to 100 (from hours below 0) still fills the bar
  // only that far; its text tells the rest.
  AppendRoundedFigure(std::fmin(std::fmax(percentCompleted, 0.0), 100.0), out);
  out.append("\"></progress> <span class=\"pct\">");
  // The share is written unclamped here: 120 fills the bar to 100 and reads as 120%.
  WriteHtmlFigure(percentCompleted, out);
  out.append("%</span></span>");
}

void WriteSubtreeHours(const analysis::SubtreeHours& hours, OutputWriter& out) {
  out.append("<span class=\"hours\">");
  WriteHoursPart("total ", hours.total, out);
  WriteHoursPart(", spent ", hours.spent, out);
  WriteHoursPart(", remaining ", hours.remaining, out);
  out.append("</span>");
}

}  // namespace varnolt::report
