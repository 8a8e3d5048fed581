#pragma once

#include <cstring>
#include <string_view>

#include "xml/element.h"

namespace varnolt::analysis {

// A missing text reads as an empty one, which still points somewhere: its
// bytes may be copied like any other text's.
// `Element` is a counted handle or a view.
template <typename Element>
std::string_view FirstText(const Element& element) {
  const char* text = element.textAt(0);
  return std::string_view(text != nullptr ? text : "");
}

// The whole text of the task's name element, as the document holds it.
template <typename Element>
std::string_view TaskName(const Element& task) {
  return FirstText(task.childNamed("name"));
}

// Hands each line of each note of the task to `line`, notes in document
// order. A note holds its lines separated by carriage returns; line feeds
// are part of the lines. k carriage returns give k + 1 lines, empty ones
// included.
template <typename Element, typename Line>
void ForEachNoteLine(const Element& task, Line&& line) {
  const int32_t count = task.childCount();
  for (int32_t index = 0; index < count; ++index) {
    const Element child = task.childAt(index);
    const char* name = child.tagName();
    if (name == nullptr || std::strcmp(name, "note") != 0) continue;
    std::string_view note = FirstText(child);
    for (size_t end = note.find('\r'); end != std::string_view::npos; end = note.find('\r')) {
      line(note.substr(0, end));
      note.remove_prefix(end + 1);
    }
    line(note);
  }
}

}  // namespace varnolt::analysis
