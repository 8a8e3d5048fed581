#pragma once

#include <cstddef>
#include <vector>

#include "xml/arena.h"
#include "xml/clear_tags.h"
#include "xml/element.h"
#include "xml/element_data.h"

// Builds one document while it is parsed. The children, texts, clear sections
// and attributes of the open elements wait on stacks shared by the whole
// parse, each open element owning the top of each stack since it opened; an
// element gets arrays of exactly its own size when it closes. Adding an entry
// so costs the same however many an element has, and no element keeps spare
// room. The open elements need no stack of their own: each is linked to its
// parent, and while it is open its count fields, which stay unused until it
// closes, hold where its entries begin on the staging stacks.
class XmlTreeBuilder {
 public:
  // Opens the nameless root.
  XmlTreeBuilder();
  XmlTreeBuilder(const XmlTreeBuilder&) = delete;
  XmlTreeBuilder& operator=(const XmlTreeBuilder&) = delete;
  // A document never handed out goes whole with its arena: nothing outside
  // the builder refers to it.
  ~XmlTreeBuilder();

  XmlArena& arena() { return *arena_; }
  XmlElementData* innermost() const { return innermost_; }
  bool rootIsInnermost() const { return innermost_ == root_; }

  // A zero-terminated name in the arena. A document repeats a few names over
  // and over, so each of them is stored once and shared by its elements and
  // attributes; names are never changed after the parse.
  char* name(const char* start, size_t length);

  // Adds a child named `name` (a string of the arena) to the innermost open
  // element and opens it.
  void appendChild(char* name, bool declaration);
  void appendAttribute(char* name, char* value) { attributes_.push_back({name, value}); }
  void appendText(char* text) { texts_.push_back(text); }
  void appendClearSection(char* content, const XmlClearTagKind& kind) {
    clears_.push_back({content, kind.opening, kind.closing});
  }
  // Closes the innermost open element, giving it exactly sized arrays.
  void trimCapacity();
  // Closes every element still open, innermost first, and hands out the root.
  XmlElement finish();

 private:
  // Moves the entries staged since `base` to `into`, sets their count and
  // gives the end of what was written.
  template <typename Entry>
  char* settle(std::vector<Entry>& staged, int32_t& base, char* into);

  struct SharedName {
    char* text;
    size_t length;
  };
  // Open addressing; once full, further names are copied unshared, which
  // bounds the table for documents of endless distinct names.
  static constexpr size_t kNameSlots = 512;
  static constexpr size_t kSharedNamesAtMost = kNameSlots / 2;

  XmlArena* arena_;
  XmlElementData* root_;
  XmlElementData* innermost_;
  size_t sharedNameCount_ = 0;
  SharedName sharedNames_[kNameSlots] = {};
  std::vector<XmlElementData*> children_;
  std::vector<char*> texts_;
  std::vector<XmlClearSection> clears_;
  std::vector<XmlNameValue> attributes_;
};
