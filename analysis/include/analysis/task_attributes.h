#pragma once

#include <cstdint>

#include "xml/element.h"

namespace varnolt::analysis {

// The attributes of a task that its figures come from, each the first of its
// name, letter case aside, as valueOf finds it: nullptr where there is none
// or it is bare.
struct TaskAttributes {
  const char* effort = nullptr;
  const char* importance = nullptr;
  const char* completed = nullptr;
};

// Reads them in one pass over a task's attributes. The name strings found to
// be one of the three are kept, and the attributes that share such a string,
// as the attributes of a document read from a file do, are told by it
// without comparing letters. A reader serves the tasks of one document.
class TaskAttributeReader {
 public:
  TaskAttributes read(const xml::XmlElement& task) { return read(xml::XmlElementView(task)); }
  TaskAttributes read(const xml::XmlElementView& task);

 private:
  enum Kind : int32_t { kEffort, kImportance, kCompleted, kKinds, kOther = kKinds };
  Kind kindOf(const xml::XmlElementView& task, int32_t index, const char* name);

  const char* known_[kKinds] = {};
};

}  // namespace varnolt::analysis
