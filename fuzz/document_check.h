#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "element_access.h"
#include "element_data.h"
#include "xml/element.h"

namespace varnolt::fuzz {

// Touches every string of a document and checks the links between its
// records, so that the sanitizers see each byte the parser stored. A broken
// link aborts, which the fuzzer reports as a finding. Uses a stack of its
// own: a fuzzed document may be nested deeper than the call stack allows.
inline void CheckDocument(const xml::XmlElement& document) {
  std::vector<const xml::XmlElementData*> pending;
  if (const xml::XmlElementData* top = xml::XmlElementAccess::recordOf(document)) pending.push_back(top);
  size_t bytes = 0;
  while (!pending.empty()) {
    const xml::XmlElementData* element = pending.back();
    pending.pop_back();
    if (element->childCount < 0 || element->textCount < 0 || element->clearCount < 0 ||
        element->attributeCount < 0 || element->referenceCount < 1)
      std::abort();
    if (element->elementName != nullptr) bytes += std::strlen(element->elementName);
    for (int32_t i = 0; i < element->textCount; ++i) bytes += std::strlen(element->textList()[i]);
    for (int32_t i = 0; i < element->clearCount; ++i) bytes += std::strlen(element->clearList()[i].content);
    for (int32_t i = 0; i < element->attributeCount; ++i) {
      const xml::XmlNameValue attribute = AttributeAt(element, i);
      bytes += std::strlen(attribute.name);
      if (attribute.value != nullptr) bytes += std::strlen(attribute.value);
    }
    for (int32_t i = 0; i < element->childCount; ++i) {
      const xml::XmlElementData* child = element->childList()[i];
      if (child->elementName == nullptr || child->parentData != element) std::abort();
      pending.push_back(child);
    }
  }
  // Keeps the reads above from being optimised away.
  if (bytes == SIZE_MAX) std::abort();
}

}  // namespace varnolt::fuzz
