#pragma once

#include <string>

namespace varnolt::fuzz {

// Whether a fatal message from loading `path` is one the loader documents:
// the parse-error message, or the message of a file too large to read.
inline bool IsLoadFailure(const std::string& message, const std::string& path) {
  const std::string parseError = "XML Parsing errorXML Parsing error inside file '" + path + "'.\n";
  return message.compare(0, parseError.size(), parseError) == 0 ||
         message == "File '" + path + "' is too large to read, terminating";
}

// Whether a fatal message that ended a report run of `path` is one the
// program documents: a load failure, a document without an outline, or an
// unreadable completion time stamp.
inline bool IsDocumentedFailure(const std::string& message, const std::string& path) {
  return IsLoadFailure(message, path) || message == "No outline found in file '" + path + "', terminating" ||
         message == "Can't parse completion date, terminating";
}

}  // namespace varnolt::fuzz
