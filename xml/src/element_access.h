#pragma once

#include "element_data.h"
#include "xml/element.h"

namespace varnolt::xml {

// The way between a handle and its record, for the reader's own code: the
// handle hands its record to no other folder.
struct XmlElementAccess {
  // nullptr for the null handle.
  static const XmlElementData* recordOf(const XmlElement& element) { return element.data_; }
  // A handle that takes over one reference already counted in `data`.
  static XmlElement adopt(XmlElementData* data) noexcept;
};

// The document that a parse gives of its root: the root's only element
// where the root holds nothing else, else the root.
XmlElement DocumentOf(XmlElement root);

}  // namespace varnolt::xml
