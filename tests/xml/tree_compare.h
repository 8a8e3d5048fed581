#pragma once

#include <string>
#include <vector>

#include "describe.h"
#include "element_access.h"
#include "element_data.h"
#include "xml/element.h"

namespace varnolt::xml {

// Whether every element below `top` links back to the parent that lists it,
// without recursion.
inline bool ParentLinksHold(const XmlElement& top) {
  if (top.isNull()) return true;
  std::vector<const XmlElementData*> open{XmlElementAccess::recordOf(top)};
  while (!open.empty()) {
    const XmlElementData* element = open.back();
    open.pop_back();
    for (int32_t i = 0; i < element->childCount; ++i) {
      const XmlElementData* child = element->childList()[i];
      if (child->parentData != element) return false;
      open.push_back(child);
    }
  }
  return true;
}

// Two documents are the same tree when their pictures are, which show every
// name, declaration mark, attribute, text and clear section in order, and
// both link each child to its parent. Gives what differs, empty for none.
inline std::string TreeDifference(const XmlElement& expected, const XmlElement& actual) {
  const std::string want = Describe(expected);
  const std::string got = Describe(actual);
  if (want != got) {
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    const size_t from = at < 60 ? 0 : at - 60;
    return "trees differ at " + std::to_string(at) + ": expected ..." + want.substr(from, 160) + "... got ..." +
           got.substr(from, 160) + "...";
  }
  if (!ParentLinksHold(actual)) return "a child does not link back to its parent";
  return "";
}

}  // namespace varnolt::xml
