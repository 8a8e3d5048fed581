#include "xml/element_data.h"

XmlElementData* createElementData(XmlArena& arena, char* name, XmlElementData* parent, bool declaration) {
  auto* data = static_cast<XmlElementData*>(arena.allocateAligned(sizeof(XmlElementData)));
  *data = XmlElementData{name, 0, 0, 0, 0, declaration ? 1 : 0, 1, parent, nullptr, &arena};
  arena.recordCreated();
  return data;
}

void releaseElementData(XmlElementData* data) noexcept {
  if (--data->referenceCount != 0) return;
  // A record whose count reached zero stands in no list any more, so its
  // parent link is free to hold the record to go back to once its own
  // children are released: the chain of those links is the stack of the
  // walk, which costs no memory and no recursion however deep the tree.
  data->parentData = nullptr;
  XmlElementData* current = data;
  while (current != nullptr) {
    if (current->childCount > 0) {
      XmlElementData* child = *current->childList++;
      --current->childCount;
      if (--child->referenceCount == 0) {
        child->parentData = current;
        current = child;
      } else {
        child->parentData = nullptr;
      }
      continue;
    }
    XmlElementData* resume = current->parentData;
    XmlArena* arena = current->arena;
    if (arena->recordDestroyed()) delete arena;
    current = resume;
  }
}
