#pragma once

#include <vector>

#include <wx/datetime.h>

#include "analysis/date_filter.h"
#include "analysis/local_time.h"
#include "xml/element.h"

namespace varnolt::analysis {

// A completed task as a chart of the work done counts it: when, and its own
// hours.
struct TaskCompletion {
  wxDateTime at;
  double hours = 0;
};

// The completed tasks of the tree of `top`, a top-level task, that `shown`
// takes, in document order, with their own hours read as the reports read
// them. A reading of its own, for a report that needs them before it walks
// the tasks: it keeps nothing but the completions. Throws the FatalMessage
// "Can't parse completion date, terminating" for a time stamp that cannot
// be read.
std::vector<TaskCompletion> CompletionsOf(const xml::XmlElement& top, const TaskFilter& shown,
                                          LocalTimeConverter& converter);

}  // namespace varnolt::analysis
