#pragma once

#include <string>

#include <wx/datetime.h>

#include "analysis/subtree_hours.h"

namespace varnolt::report {

class OutputWriter;

// A figure rounded as the text report rounds it: 6 significant digits.
std::string RoundedFigure(double figure);
void AppendRoundedFigure(double figure, OutputWriter& out);

// "2026-09-15 14:30": the local date and minute of a valid instant, as a
// person reads a completion.
std::string DateAndMinute(const wxDateTime& instant);

// Writes a figure as a person reads it, rounded as the text report rounds
// it; where that text is not the exact figure, in a <data> element whose
// value is, so that a script reading the page loses nothing. A figure that
// rounding leaves whole is plain text: a large page's elements are most of
// the time a browser takes to load it.
void WriteHtmlFigure(double figure, OutputWriter& out);

// Writes a bar of the completed share and the share as text beside it, so
// that the bar needs no colour to be read; a screen reader finds the bar
// named "completed". A share that is not a number (a sub-tree without
// hours) shows an empty bar and "no hours".
void WriteShareBar(double percentCompleted, OutputWriter& out);

// Writes a sub-tree's total, spent and remaining hours.
void WriteSubtreeHours(const analysis::SubtreeHours& hours, OutputWriter& out);

}  // namespace varnolt::report
