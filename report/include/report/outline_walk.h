#pragma once

#include <cstdint>

#include <wx/datetime.h>

#include "analysis/task_figures.h"

namespace varnolt::xml {
class XmlElement;
}  // namespace varnolt::xml

namespace varnolt::report {

class OutputWriter;

// Writes the report of `task` and every task below it to `out`, one framed
// block per reported task, in pre-order. Without dates (flat false) every
// task is reported, indented by 3 spaces a level, without notes; with a
// start date, an end date or both (flat true) only the tasks completed
// strictly inside the period are, without indent, with their notes. The
// sums over sub-tasks are computed, and with them every time stamp read,
// before the first line is written, so a time stamp that cannot be read (a
// FatalMessage) leaves no output.
void WalkOutline(const xml::XmlElement& task, const analysis::TaskDefaults& defaults, bool flat,
                 const wxDateTime& startDate, const wxDateTime& endDate, int32_t columns, OutputWriter& out);

}  // namespace varnolt::report
