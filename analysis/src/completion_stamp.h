#pragma once

#include <wx/datetime.h>

namespace varnolt::analysis {

// Reads a completion time stamp of the form "%Y-%m-%dT%H:%M:%S" in local
// time, as wxDateTime::ParseFormat reads it; text after the seconds is
// ignored. False when the text is no such stamp.
bool ReadCompletionStamp(const char* stamp, wxDateTime& completedOn);

}  // namespace varnolt::analysis
