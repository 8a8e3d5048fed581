/*
 * Turns a tree into one line that a test can compare with a literal. Describe keeps the open
 * elements on a stack of its own, so depth costs heap memory and not call frames. An element is
 * written on its first turn at the top, then stays on the stack until its children are done and
 * its bracket is closed.
 */
#pragma once

#include <string>
#include <vector>

#include "element_access.h"
#include "element_data.h"
#include "xml/element.h"

namespace varnolt::xml {

// A one-line picture of a tree, written without recursion:
// name(attributes){texts, then clear sections}[children]. "?" marks a
// declaration, "#root" is the nameless root and "null" the null handle.
inline std::string Describe(const XmlElement& top) {
  if (top.isNull()) return "null";
  struct Open {
    const XmlElementData* element;
    int32_t nextChild;  // -1 until the element itself is written
  };
  std::string out;
  std::vector<Open> open{{XmlElementAccess::recordOf(top), -1}};
  while (!open.empty()) {
    Open& current = open.back();
    const XmlElementData* element = current.element;
    if (current.nextChild < 0) {
      // A space parts siblings; the first child follows its parent's '[' directly, as in r[t u].
      if (!out.empty() && out.back() != '[') out += ' ';
      if (element->declarationFlag != 0) out += '?';
      out += element->elementName != nullptr ? element->elementName : "#root";
      for (int32_t i = 0; i < element->attributeCount; ++i) {
        const XmlNameValue attribute = AttributeAt(element, i);
        out += i == 0 ? "(" : " ";
        out += attribute.name;
        // A bare attribute has a null value and prints as its name alone, while an empty value
        // prints as "".
        if (attribute.value != nullptr) out += std::string("=\"") + attribute.value + "\"";
        if (i + 1 == element->attributeCount) out += ')';
      }
      const int32_t items = element->textCount + element->clearCount;
      for (int32_t i = 0; i < items; ++i) {
        out += i == 0 ? "{" : " ";
        if (i < element->textCount) {
          out += std::string("\"") + element->textList()[i] + "\"";
        } else {
          // With two texts, item 2 is clear section 0.
          const XmlClearSection& clear = element->clearList()[i - element->textCount];
          out += std::string(clear.opening) + clear.content + clear.closing;
        }
        if (i + 1 == items) out += '}';
      }
      if (element->childCount != 0) out += '[';
      current.nextChild = 0;
      continue;
    }
    if (current.nextChild < element->childCount) {
      // The index moves on before push_back, which may move the stack's storage and leave
      // `current` dangling.
      const XmlElementData* child = element->childList()[current.nextChild++];
      open.push_back({child, -1});
      continue;
    }
    if (element->childCount != 0) out += ']';
    open.pop_back();
  }
  return out;
}

}  // namespace varnolt::xml
