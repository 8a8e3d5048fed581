#pragma once

#include "scanner.h"
#include "tree_builder.h"

namespace varnolt::xml {

// Reads the bodies of the innermost open element and of every element opened
// inside it: start-tag attributes, text, children and clear sections. An
// explicit stack of open elements (in the builder) stands in for a call per
// level, so the depth of the document costs memory only. True when the
// element was closed, false when parsing stopped: at the end of the text or
// at an error, whose code is in the scanner.
bool parseElementBody(XmlTreeBuilder& tree, XmlScanner& scanner);

// The same for a later part of a text parsed in parts, from the name after
// the "<" that the part begins with, which the scanner's position follows.
bool parsePartFromStartTag(XmlTreeBuilder& tree, XmlScanner& scanner);

}  // namespace varnolt::xml
