#pragma once

#include <cstdint>

#include "xml/arena.h"

struct XmlNameValue {
  char* name;
  char* value;  // nullptr for a bare attribute
};

// A comment, CDATA section or the like, kept unchanged.
struct XmlClearSection {
  char* content;
  const char* opening;  // texts of the clear-tag table, not copies
  const char* closing;
};

// One element, shared by the handles and the parent list entry that refer to
// it. Its strings and arrays belong to the element but live in the arena of
// its document.
struct XmlElementData {
  char* elementName;  // nullptr for the nameless document root
  int32_t childCount;
  int32_t textCount;
  int32_t clearCount;
  int32_t attributeCount;
  int32_t declarationFlag;  // nonzero for an element opened by "<?"
  XmlElementData* parentData;  // a plain back link, not a reference
  XmlElementData** childList;  // each entry holds one reference
  char** textList;
  XmlClearSection* clearList;
  XmlNameValue* attributeList;
  int32_t referenceCount;
  XmlArena* arena;
};

// A record with one reference (its creator's) and empty lists.
XmlElementData* createElementData(XmlArena& arena, char* name, XmlElementData* parent, bool declaration);

// Drops one reference. A record whose count reaches zero lets go of its
// children in list order, each losing its parent link, so that a child still
// held elsewhere stays behind as a root; the arena goes with its last record.
void releaseElementData(XmlElementData* data) noexcept;
