#pragma once

#include <wx/datetime.h>

#include "analysis/local_time.h"

namespace varnolt::analysis {

// Reads a completion time stamp of the form "%Y-%m-%dT%H:%M:%S", the text
// that wxDateTime::ParseFormat accepts, and takes its local time to an
// instant by the converter's rule; text after the seconds is ignored. False
// when the text is no such stamp.
bool ReadCompletionStamp(const char* stamp, LocalTimeConverter& converter, wxDateTime& completedOn);

}  // namespace varnolt::analysis
