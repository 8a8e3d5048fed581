#include "xml/tree_builder.h"

#include <cstring>
#include <memory>

XmlTreeBuilder::XmlTreeBuilder() {
  auto arena = std::make_unique<XmlArena>();
  root_ = createElementData(*arena, nullptr, nullptr, false);
  open_.push_back({root_, 0, 0, 0, 0});
  arena_ = arena.release();
}

XmlTreeBuilder::~XmlTreeBuilder() {
  if (root_ != nullptr) delete arena_;
}

void XmlTreeBuilder::appendChild(char* name, bool declaration) {
  XmlElementData* child = createElementData(*arena_, name, innermost(), declaration);
  children_.push_back(child);
  open_.push_back({child, children_.size(), texts_.size(), clears_.size(), attributes_.size()});
}

template <typename Entry>
char* XmlTreeBuilder::settle(std::vector<Entry>& staged, size_t base, int32_t& count, char* into) {
  const size_t size = staged.size() - base;
  count = static_cast<int32_t>(size);
  if (size == 0) return into;
  std::memcpy(into, staged.data() + base, size * sizeof(Entry));
  staged.resize(base);
  return into + size * sizeof(Entry);
}

void XmlTreeBuilder::trimCapacity() {
  const OpenElement top = open_.back();
  XmlElementData* element = top.element;
  const size_t bytes = (children_.size() - top.childBase) * sizeof(XmlElementData*) +
                       (texts_.size() - top.textBase) * sizeof(char*) +
                       (attributes_.size() - top.attributeBase) * sizeof(XmlNameValue) +
                       (clears_.size() - top.clearBase) * sizeof(XmlClearSection);
  char* block = bytes == 0 ? nullptr : static_cast<char*>(arena_->allocateAligned(bytes));
  element->childList = reinterpret_cast<XmlElementData**>(block);
  // In the order in which the record finds them in its block.
  block = settle(children_, top.childBase, element->childCount, block);
  block = settle(texts_, top.textBase, element->textCount, block);
  block = settle(attributes_, top.attributeBase, element->attributeCount, block);
  settle(clears_, top.clearBase, element->clearCount, block);
  open_.pop_back();
}

XmlElement XmlTreeBuilder::finish() {
  while (!open_.empty()) trimCapacity();
  XmlElement root = XmlElement::adopt(root_);
  root_ = nullptr;
  return root;
}
