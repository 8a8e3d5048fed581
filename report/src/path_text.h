#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/task_texts.h"
#include "xml/element.h"

namespace varnolt::report {

// The text of a task's path as a report writes it: the names from its top
// down to it, each in the report's form of a name, with a separator between
// them. The tasks come in pre-order, so that a path shares most of its tasks
// with the one before: the text of that part is kept, and only the names
// below it are composed again. A report of deep tasks writes long paths,
// but composes each name about once.
class PathText {
 public:
  explicit PathText(std::string_view separator) : separator_(separator) {}

  // The text of `path`, valid until the next call. `compose(name, into)`
  // appends the form of one name to `into` and tells whether it is marked
  // (in the CSV form, that it needs the field quoted).
  template <typename Compose>
  std::string_view of(const std::vector<xml::XmlElementView>& path, Compose&& compose);
  // Whether a name of the last path was marked.
  bool marked() const { return !names_.empty() && names_.back().markedSoFar; }

 private:
  struct Name {
    xml::XmlElementView task;
    size_t end;  // of its text, separator before it included
    bool markedSoFar;
  };

  std::string_view separator_;
  std::vector<Name> names_;
  std::string text_;
};

template <typename Compose>
std::string_view PathText::of(const std::vector<xml::XmlElementView>& path, Compose&& compose) {
  size_t shared = 0;
  while (shared < names_.size() && shared < path.size() && names_[shared].task == path[shared]) ++shared;
  names_.resize(shared);
  text_.resize(shared == 0 ? 0 : names_.back().end);
  for (size_t index = shared; index < path.size(); ++index) {
    if (index > 0) text_.append(separator_);
    const bool marked = compose(analysis::TaskName(path[index]), text_);
    names_.push_back({path[index], text_.size(), marked || (index > 0 && names_[index - 1].markedSoFar)});
  }
  return text_;
}

}  // namespace varnolt::report
