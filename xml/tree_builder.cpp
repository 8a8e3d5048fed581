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
Entry* XmlTreeBuilder::settle(std::vector<Entry>& staged, size_t base, int32_t& count) {
  const size_t size = staged.size() - base;
  count = static_cast<int32_t>(size);
  if (size == 0) return nullptr;
  auto* settled = static_cast<Entry*>(arena_->allocateAligned(size * sizeof(Entry)));
  std::memcpy(settled, staged.data() + base, size * sizeof(Entry));
  staged.resize(base);
  return settled;
}

void XmlTreeBuilder::trimCapacity() {
  const OpenElement top = open_.back();
  XmlElementData* element = top.element;
  element->childList = settle(children_, top.childBase, element->childCount);
  element->textList = settle(texts_, top.textBase, element->textCount);
  element->clearList = settle(clears_, top.clearBase, element->clearCount);
  element->attributeList = settle(attributes_, top.attributeBase, element->attributeCount);
  open_.pop_back();
}

XmlElement XmlTreeBuilder::finish() {
  while (!open_.empty()) trimCapacity();
  XmlElement root = XmlElement::adopt(root_);
  root_ = nullptr;
  return root;
}
