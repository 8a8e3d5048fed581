#pragma once

#include <cstddef>
#include <cstdint>

#include "arena.h"

namespace varnolt::xml {

struct XmlNameValue {
  char* name;
  char* value;  // nullptr for a bare attribute
};

// An attribute as the records of a document of less than 2 GiB keep it, in
// half the room of two pointers: where its name and its value begin in the
// parsed text. A value decoded outside the text is one of its arena's
// detached values instead, and a bare attribute has no value.
struct XmlAttributeOffsets {
  uint32_t name;
  uint32_t value;
};

// A comment, CDATA section or the like, kept unchanged.
struct XmlClearSection {
  char* content;
  const char* opening;  // texts of the clear-tag table, not copies
  const char* closing;
};

// One element, shared by the handles and the parent list entry that refer to
// it. Its strings belong to the element but live in its document. The four
// arrays follow the record in the same block of the arena, in the order
// children, texts, clear sections, attributes: the record is made when the
// element closes and its arrays are known, so it needs no pointer to them,
// which keeps the many small records of a document small.
struct XmlElementData {
  char* elementName;  // nullptr for the nameless document root
  int32_t childCount;
  int32_t textCount;
  int32_t clearCount;
  int32_t attributeCount;
  int32_t declarationFlag;  // nonzero for an element opened by "<?"
  int32_t referenceCount;   // beside the other 32-bit fields, so that no padding follows either
  XmlElementData* parentData;  // a plain back link, not a reference

  // Each entry holds one reference.
  XmlElementData** childList() const {
    return reinterpret_cast<XmlElementData**>(const_cast<XmlElementData*>(this) + 1);
  }
  char** textList() const { return reinterpret_cast<char**>(childList() + childCount); }
  XmlClearSection* clearList() const { return reinterpret_cast<XmlClearSection*>(textList() + textCount); }
  // In the form of the document's attributes, which AttributeAt reads.
  void* attributeArray() const { return clearList() + clearCount; }
};

// The arrays start right after the record and one another with no gap.
static_assert(sizeof(XmlElementData) % alignof(XmlClearSection) == 0 &&
              sizeof(XmlClearSection) % alignof(XmlNameValue) == 0 && alignof(XmlNameValue) == alignof(char*) &&
              alignof(XmlAttributeOffsets) <= alignof(XmlClearSection));

// The attribute at an index from 0 to attributeCount - 1.
XmlNameValue AttributeAt(const XmlElementData* data, int32_t index);

// A zero-terminated copy of the span in the arena, fit to be the name of
// elements of that arena. Throws XmlTooLarge or std::bad_alloc.
char* CreateElementName(XmlArena& arena, const char* start, size_t length);

// The lengths of an element's arrays.
struct XmlElementCounts {
  size_t children;
  size_t texts;
  size_t attributes;
  size_t clears;
};

// A record with one reference (its creator's), no parent, the given counts,
// and room for that many entries after it, which its creator fills, the
// attributes through WriteAttributes. `name` comes from CreateElementName on
// the same arena, or is nullptr for the root. Throws XmlTooLarge or
// std::bad_alloc.
XmlElementData* CreateElementData(XmlArena& arena, char* name, bool declaration, const XmlElementCounts& counts);

// Fills the attribute array of a record of the arena, in the form of the
// arena's document. Throws XmlTooLarge or std::bad_alloc.
void WriteAttributes(XmlArena& arena, XmlElementData* data, const XmlNameValue* attributes);

// A handle's hold on a record: hold counts one more reference of the record
// and one more handle of its document; adopt counts the handle only, for a
// reference counted already.
void HoldElementData(XmlElementData* data) noexcept;
void AdoptElementData(XmlElementData* data) noexcept;

// A handle lets go. With the last handle to any of its records the document
// goes whole. Otherwise the record loses one reference, and a record whose
// count reaches zero lets go of its children in list order, each losing its
// parent link, so that a child still held elsewhere stays behind as a root.
void ReleaseElementData(XmlElementData* data) noexcept;

}  // namespace varnolt::xml
