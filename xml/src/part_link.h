#pragma once

#include <vector>

#include "arena.h"
#include "element_data.h"
#include "memory_budget.h"
#include "tree_builder.h"

namespace varnolt::xml {

// Links the parts of a text parsed in parts, in their order, into one
// document whose root it gives, the records of the elements open where
// parts meet in the arena of the part that closes them; nullptr when the parts do not make the document that the parse of
// the whole text makes: an end tag of a later part that does not match the
// element it would close, or the root, and the text ending inside an
// element that is not a declaration, where that parse warns. The elements
// open where parts meet get their records here, from the runs of entries
// that the parts staged for them: the work grows with the parts and the
// depth where they meet, and with those elements' own entries only; the
// room it takes for that is counted in `budget` while it links. Throws
// XmlTooLarge or std::bad_alloc.
XmlElementData* LinkParts(const std::vector<const XmlTreeBuilder*>& parts, XmlMemoryBudget& budget);

// The room that LinkParts takes for the parts, in bytes.
size_t LinkRoomBytes(const std::vector<const XmlTreeBuilder*>& parts);

}  // namespace varnolt::xml
