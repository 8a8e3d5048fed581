#pragma once

#include <cstdint>

namespace varnolt::xml {

struct XmlElementAccess;
struct XmlElementData;

// One attribute of an element: its name and its value, nullptr when bare.
// Both are strings of the document, unchanged while it lives.
struct XmlAttribute {
  const char* name;
  const char* value;
};

// A handle to one element of a parsed document. Copies share the element's
// counted data, which goes when its last handle or parent lets go of it. A
// lookup that finds nothing gives the null handle, and every lookup on the
// null handle gives the null handle, 0 or nullptr, so lookups chain.
class XmlElementView;

class XmlElement {
 public:
  XmlElement() noexcept;  // the null handle
  XmlElement(const XmlElement& other) noexcept;
  XmlElement(XmlElement&& other) noexcept;  // leaves the source null
  XmlElement& operator=(const XmlElement& other) noexcept;
  XmlElement& operator=(XmlElement&& other) noexcept;
  ~XmlElement();  // never recurses, whatever the depth of the tree

  bool isNull() const;
  XmlElement childNamed(const char* name) const;  // first child, name compared ignoring case of A-Z
  XmlElement childAt(int32_t index) const;        // null outside 0..childCount()-1
  const char* valueOf(const char* name) const;    // nullptr when absent or bare; ignores case
  int32_t childCount() const;
  const char* tagName() const;  // nullptr for the null handle and the nameless root
  bool isNamed(const char* name) const;  // compared as childNamed does; false for the null handle and the root
  int32_t textCount() const;
  const char* textAt(int32_t index) const;  // nullptr when absent
  // The tag name of a child without a handle to it: nullptr outside
  // 0..childCount()-1.
  const char* childTagName(int32_t index) const;
  // The attributes in document order, for a reading of several in one pass;
  // valueOf(name) is the value of the first whose name attributeIsNamed.
  int32_t attributeCount() const;
  XmlAttribute attributeAt(int32_t index) const;  // {nullptr, nullptr} outside 0..attributeCount()-1
  bool attributeIsNamed(int32_t index, const char* name) const;  // compared as valueOf does

 private:
  // The record stays inside the reader.
  friend struct XmlElementAccess;
  friend class XmlElementView;
  XmlElementData* data_;
};

// A look at an element that counts nothing: it serves while a handle keeps
// the document, and several threads may look at their own parts of one
// document at once through views, which handles, counting on one thread at
// a time, do not allow. It gives what a handle gives of the element's
// sub-elements and attributes.
class XmlElementView {
 public:
  XmlElementView() = default;
  explicit XmlElementView(const XmlElement& element);

  bool isNull() const { return data_ == nullptr; }
  XmlElementView childNamed(const char* name) const;  // as XmlElement's
  int32_t childCount() const;
  const char* childTagName(int32_t index) const;
  XmlElementView childAt(int32_t index) const;  // null outside 0..childCount()-1
  const char* tagName() const;
  const char* textAt(int32_t index) const;
  int32_t attributeCount() const;
  XmlAttribute attributeAt(int32_t index) const;
  bool attributeIsNamed(int32_t index, const char* name) const;
  // A handle of the element, which counts again: on the thread that holds
  // the document's handles only.
  XmlElement handle() const;
  // Whether both look at the same element.
  bool operator==(const XmlElementView& other) const { return data_ == other.data_; }

 private:
  friend struct XmlElementAccess;
  XmlElementData* data_ = nullptr;
};

}  // namespace varnolt::xml
