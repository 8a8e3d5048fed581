#include "xml/element_data.h"

#include <cstring>

// Records do not hold their arena: a document has few names and one nameless
// root, so the arena is kept in front of each name and in front of the root,
// where a handle looks it up.
namespace {

XmlArena* const* arenaSlotBefore(const void* place) { return static_cast<XmlArena* const*>(place) - 1; }

XmlArena* arenaOf(const XmlElementData* data) {
  return *arenaSlotBefore(data->elementName != nullptr ? static_cast<const void*>(data->elementName) : data);
}

XmlElementData* placeElementData(XmlArena& arena, bool root) {
  void* room = arena.allocateAligned(root ? sizeof(XmlArena*) + sizeof(XmlElementData) : sizeof(XmlElementData));
  if (!root) return static_cast<XmlElementData*>(room);
  *static_cast<XmlArena**>(room) = &arena;
  return reinterpret_cast<XmlElementData*>(static_cast<XmlArena**>(room) + 1);
}

}  // namespace

char* createElementName(XmlArena& arena, const char* start, size_t length) {
  auto* slot = static_cast<XmlArena**>(arena.allocateAligned(sizeof(XmlArena*) + length + 1));
  *slot = &arena;
  char* name = reinterpret_cast<char*>(slot + 1);
  std::memcpy(name, start, length);
  name[length] = 0;
  return name;
}

XmlElementData* createElementData(XmlArena& arena, char* name, XmlElementData* parent, bool declaration) {
  XmlElementData* data = placeElementData(arena, name == nullptr);
  *data = XmlElementData{name, 0, 0, 0, 0, declaration ? 1 : 0, 1, parent, nullptr};
  return data;
}

void holdElementData(XmlElementData* data) noexcept {
  ++data->referenceCount;
  arenaOf(data)->handleCreated();
}

void adoptElementData(XmlElementData* data) noexcept { arenaOf(data)->handleCreated(); }

void releaseElementData(XmlElementData* data) noexcept {
  XmlArena* arena = arenaOf(data);
  if (arena->handleReleased()) {
    delete arena;
    return;
  }
  if (--data->referenceCount != 0) return;
  // A record whose count reached zero stands in no list any more, so its
  // parent link is free to hold the record to go back to once its own
  // children are released: the chain of those links is the stack of the
  // walk, which costs no memory and no recursion however deep the tree.
  // The records stay in the arena, which goes with the last handle.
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
    current = current->parentData;
  }
}
