#include "element_data.h"

#include <climits>
#include <cstring>

#include "ascii_case.h"
#include "xml/errors.h"

namespace varnolt::xml {

// Records do not hold their arena: a document has few names and one nameless
// root, so the arena is kept in front of each name and in front of the root,
// where a handle looks it up.
namespace {

XmlArena* const* ArenaSlotBefore(const void* place) { return static_cast<XmlArena* const*>(place) - 1; }

XmlArena* ArenaOf(const XmlElementData* data) {
  return *ArenaSlotBefore(data->elementName != nullptr ? static_cast<const void*>(data->elementName) : data);
}

int32_t CountField(size_t count) {
  if (count > static_cast<size_t>(INT32_MAX)) throw XmlTooLarge{};
  return static_cast<int32_t>(count);
}

size_t ListBytes(const XmlArena& arena, const XmlElementCounts& counts) {
  const size_t attributeBytes = arena.offsetBase() != nullptr ? sizeof(XmlAttributeOffsets) : sizeof(XmlNameValue);
  return counts.children * sizeof(XmlElementData*) + counts.texts * sizeof(char*) +
         counts.clears * sizeof(XmlClearSection) + counts.attributes * attributeBytes;
}

// The value field of XmlAttributeOffsets: an offset into the text below
// kOffsetRange, above it the number of a detached value, and the top value
// for a bare attribute.
constexpr uint32_t kDetachedValue = static_cast<uint32_t>(XmlArena::kOffsetRange);
constexpr uint32_t kBareValue = UINT32_MAX;

XmlAttributeOffsets OffsetsOf(XmlArena& arena, const XmlNameValue& attribute) {
  // Names are always read where they stand in the text; values are not
  // when their references had to be decoded into the arena.
  const auto base = reinterpret_cast<uintptr_t>(arena.offsetBase());
  const auto name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(attribute.name) - base);
  if (attribute.value == nullptr) return {name, kBareValue};
  // Below the text the difference wraps around to beyond its end.
  const uintptr_t value = reinterpret_cast<uintptr_t>(attribute.value) - base;
  if (value <= arena.textSize()) return {name, static_cast<uint32_t>(value)};
  return {name, kDetachedValue + arena.detachValue(attribute.value)};
}

XmlNameValue AttributeFrom(const XmlArena& arena, const XmlAttributeOffsets& offsets) {
  char* base = arena.offsetBase();
  char* name = base + offsets.name;
  if (offsets.value < kDetachedValue) return {name, base + offsets.value};
  if (offsets.value == kBareValue) return {name, nullptr};
  return {name, arena.detachedValue(offsets.value - kDetachedValue)};
}

}  // namespace

char* CreateElementName(XmlArena& arena, const char* start, size_t length) {
  auto* slot = static_cast<XmlArena**>(arena.allocateAligned(sizeof(XmlArena*) + length + 1));
  *slot = &arena.owner();
  char* name = reinterpret_cast<char*>(slot + 1);
  std::memcpy(name, start, length);
  name[length] = 0;
  return name;
}

XmlElementData* CreateElementData(XmlArena& arena, char* name, bool declaration, const XmlElementCounts& counts) {
  const XmlElementData fields{name,
                              CountField(counts.children),
                              CountField(counts.texts),
                              CountField(counts.clears),
                              CountField(counts.attributes),
                              declaration ? 1 : 0,
                              1,
                              nullptr};
  const size_t bytes = sizeof(XmlElementData) + ListBytes(arena, counts);
  XmlElementData* data;
  if (name != nullptr) {
    data = static_cast<XmlElementData*>(arena.allocateAligned(bytes));
  } else {
    void* room = arena.allocateAligned(sizeof(XmlArena*) + bytes);
    *static_cast<XmlArena**>(room) = &arena.owner();
    data = reinterpret_cast<XmlElementData*>(static_cast<XmlArena**>(room) + 1);
  }
  *data = fields;
  return data;
}

void WriteAttributes(XmlArena& arena, XmlElementData* data, const XmlNameValue* attributes) {
  const auto count = static_cast<size_t>(data->attributeCount);
  if (arena.offsetBase() == nullptr) {
    std::memcpy(data->attributeArray(), attributes, count * sizeof(XmlNameValue));
    return;
  }
  auto* offsets = static_cast<XmlAttributeOffsets*>(data->attributeArray());
  for (size_t i = 0; i < count; ++i) offsets[i] = OffsetsOf(arena, attributes[i]);
}

XmlNameValue AttributeAt(const XmlElementData* data, int32_t index) {
  const XmlArena& arena = *ArenaOf(data);
  if (arena.offsetBase() == nullptr) return static_cast<const XmlNameValue*>(data->attributeArray())[index];
  return AttributeFrom(arena, static_cast<const XmlAttributeOffsets*>(data->attributeArray())[index]);
}

// A look-up reads the arena once, and a name that begins with another
// letter, as most of the others do, is passed over after one byte.
const char* ValueOfAttribute(const XmlElementData* data, const char* name) {
  const auto count = static_cast<size_t>(data->attributeCount);
  if (count == 0) return nullptr;
  const unsigned char first = FoldAsciiCase(static_cast<unsigned char>(name[0]));
  const auto matches = [first, name](const char* candidate) {
    return FoldAsciiCase(static_cast<unsigned char>(candidate[0])) == first && EqualsIgnoringCase(candidate, name);
  };
  const XmlArena& arena = *ArenaOf(data);
  if (arena.offsetBase() == nullptr) {
    const auto* attributes = static_cast<const XmlNameValue*>(data->attributeArray());
    for (size_t i = 0; i < count; ++i) {
      if (matches(attributes[i].name)) return attributes[i].value;
    }
    return nullptr;
  }
  const auto* offsets = static_cast<const XmlAttributeOffsets*>(data->attributeArray());
  for (size_t i = 0; i < count; ++i) {
    if (matches(arena.offsetBase() + offsets[i].name)) return AttributeFrom(arena, offsets[i]).value;
  }
  return nullptr;
}

void HoldElementData(XmlElementData* data) noexcept {
  ++data->referenceCount;
  ArenaOf(data)->handleCreated();
}

void AdoptElementData(XmlElementData* data) noexcept { ArenaOf(data)->handleCreated(); }

void ReleaseElementData(XmlElementData* data) noexcept {
  XmlArena* arena = ArenaOf(data);
  if (arena->handleReleased()) {
    delete arena;
    return;
  }
  if (--data->referenceCount != 0) return;
  // A record whose count reached zero stands in no list any more, so its
  // parent link is free to hold the record to go back to once its own
  // children are released, and its text count, read by nobody any more, to
  // count the children released so far: the chain of those links is the
  // stack of the walk, which costs no memory and no recursion however deep
  // the tree. The records stay in the arena, which goes with the last handle.
  data->parentData = nullptr;
  data->textCount = 0;
  XmlElementData* current = data;
  while (current != nullptr) {
    if (current->textCount < current->childCount) {
      XmlElementData* child = current->childList()[current->textCount++];
      if (--child->referenceCount == 0) {
        child->parentData = current;
        child->textCount = 0;
        current = child;
      } else {
        child->parentData = nullptr;
      }
      continue;
    }
    current = current->parentData;
  }
}

}  // namespace varnolt::xml
