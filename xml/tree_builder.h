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
// room.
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
  XmlElementData* innermost() const { return open_.back().element; }
  bool rootIsInnermost() const { return open_.size() == 1; }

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
  struct OpenElement {
    XmlElementData* element;
    size_t childBase;
    size_t textBase;
    size_t clearBase;
    size_t attributeBase;
  };
  // Moves the entries that the innermost element staged to `into`, sets
  // their count and gives the end of what was written.
  template <typename Entry>
  char* settle(std::vector<Entry>& staged, size_t base, int32_t& count, char* into);

  XmlArena* arena_;
  XmlElementData* root_;
  std::vector<OpenElement> open_;
  std::vector<XmlElementData*> children_;
  std::vector<char*> texts_;
  std::vector<XmlClearSection> clears_;
  std::vector<XmlNameValue> attributes_;
};
