/*
 * Gives callers handles and views onto parsed element records. A handle owns one reference to its
 * record and one handle count in the arena, taken and given back together. A view holds the bare
 * pointer and counts nothing, so it is usable only while some handle keeps the arena alive.
 * Several handle lookups go through a temporary view, and handle() turns a view back into an
 * owner.
 */
#include "xml/element.h"

#include "ascii_case.h"
#include "element_access.h"
#include "element_data.h"

namespace varnolt::xml {

XmlElement::XmlElement() noexcept : data_(nullptr) {}

XmlElement::XmlElement(const XmlElement& other) noexcept : data_(other.data_) {
  if (data_ != nullptr) HoldElementData(data_);
}

// The counts change owner without moving; clearing the source keeps its destructor from releasing
// them a second time.
XmlElement::XmlElement(XmlElement&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }

XmlElement& XmlElement::operator=(const XmlElement& other) noexcept {
  // Without this check, self-assignment through the last handle would delete the arena and then
  // count in freed memory.
  if (this == &other) return *this;
  // Releasing first cannot take the arena from under a shared document, as the other handle is
  // still counted there.
  if (data_ != nullptr) ReleaseElementData(data_);
  data_ = other.data_;
  if (data_ != nullptr) HoldElementData(data_);
  return *this;
}

XmlElement& XmlElement::operator=(XmlElement&& other) noexcept {
  if (this == &other) return *this;
  if (data_ != nullptr) ReleaseElementData(data_);
  data_ = other.data_;
  other.data_ = nullptr;
  return *this;
}

XmlElement::~XmlElement() {
  if (data_ != nullptr) ReleaseElementData(data_);
}

// Counts only the handle; the caller has already added the record's reference. A null record is
// not allowed, since the arena is looked up through it.
XmlElement XmlElementAccess::adopt(XmlElementData* data) noexcept {
  XmlElement handle;
  handle.data_ = data;
  AdoptElementData(data);
  return handle;
}

bool XmlElement::isNull() const { return data_ == nullptr; }

XmlElement XmlElement::childNamed(const char* name) const { return XmlElementView(*this).childNamed(name).handle(); }

XmlElement XmlElement::childAt(int32_t index) const {
  if (data_ == nullptr || index < 0 || index >= data_->childCount) return XmlElement();
  XmlElementData* child = data_->childList()[index];
  // The parent's list keeps its own reference: a child counted 1 there goes to 2 here, and back to
  // 1 when the handle goes.
  ++child->referenceCount;
  return XmlElementAccess::adopt(child);
}

const char* XmlElement::valueOf(const char* name) const {
  return data_ == nullptr ? nullptr : ValueOfAttribute(data_, name);
}

int32_t XmlElement::childCount() const { return data_ == nullptr ? 0 : data_->childCount; }

const char* XmlElement::tagName() const { return XmlElementView(*this).tagName(); }

bool XmlElement::isNamed(const char* name) const {
  // The nameless root has a null name, which the comparison would read through.
  return data_ != nullptr && data_->elementName != nullptr && EqualsIgnoringCase(data_->elementName, name);
}

int32_t XmlElement::textCount() const { return data_ == nullptr ? 0 : data_->textCount; }

const char* XmlElement::textAt(int32_t index) const { return XmlElementView(*this).textAt(index); }

const char* XmlElement::childTagName(int32_t index) const { return XmlElementView(*this).childTagName(index); }

int32_t XmlElement::attributeCount() const { return data_ == nullptr ? 0 : data_->attributeCount; }

XmlAttribute XmlElement::attributeAt(int32_t index) const { return XmlElementView(*this).attributeAt(index); }

bool XmlElement::attributeIsNamed(int32_t index, const char* name) const {
  return XmlElementView(*this).attributeIsNamed(index, name);
}

XmlElementView::XmlElementView(const XmlElement& element) : data_(element.data_) {}

XmlElementView XmlElementView::childNamed(const char* name) const {
  XmlElementView found;
  if (data_ == nullptr) return found;
  for (int32_t i = 0; i < data_->childCount; ++i) {
    XmlElementData* child = data_->childList()[i];
    // The first match in list order wins; later children of the same name are reached by index.
    if (EqualsIgnoringCase(child->elementName, name)) {
      found.data_ = child;
      break;
    }
  }
  return found;
}

const char* XmlElementView::tagName() const { return data_ == nullptr ? nullptr : data_->elementName; }

const char* XmlElementView::textAt(int32_t index) const {
  if (data_ == nullptr || index < 0 || index >= data_->textCount) return nullptr;
  return data_->textList()[index];
}

int32_t XmlElementView::childCount() const { return data_ == nullptr ? 0 : data_->childCount; }

const char* XmlElementView::childTagName(int32_t index) const {
  if (data_ == nullptr || index < 0 || index >= data_->childCount) return nullptr;
  return data_->childList()[index]->elementName;
}

XmlElementView XmlElementView::childAt(int32_t index) const {
  XmlElementView child;
  if (data_ != nullptr && index >= 0 && index < data_->childCount) child.data_ = data_->childList()[index];
  return child;
}

int32_t XmlElementView::attributeCount() const { return data_ == nullptr ? 0 : data_->attributeCount; }

XmlAttribute XmlElementView::attributeAt(int32_t index) const {
  if (data_ == nullptr || index < 0 || index >= data_->attributeCount) return {nullptr, nullptr};
  // The record may hold offsets, which are turned into pointers here. A bare attribute has a name
  // and a null value, whereas a bad index gives a null name, which attributeIsNamed relies on.
  const XmlNameValue attribute = AttributeAt(data_, index);
  return {attribute.name, attribute.value};
}

bool XmlElementView::attributeIsNamed(int32_t index, const char* name) const {
  const char* own = attributeAt(index).name;
  return own != nullptr && EqualsIgnoringCase(own, name);
}

XmlElement XmlElementView::handle() const {
  if (data_ == nullptr) return XmlElement();
  ++data_->referenceCount;
  return XmlElementAccess::adopt(data_);
}

}  // namespace varnolt::xml
