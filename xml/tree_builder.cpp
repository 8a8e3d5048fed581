#include "xml/tree_builder.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "xml/references.h"

namespace {

// Where an open element's entries begin, kept in one of its count fields.
int32_t stagingBase(size_t size) {
  if (size > static_cast<size_t>(INT32_MAX)) throw std::bad_alloc();
  return static_cast<int32_t>(size);
}

// Names are a few bytes long: a loop compares them sooner than a call.
bool sameBytes(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

XmlTreeBuilder::XmlTreeBuilder(InputBuffer buffer, size_t start) {
  auto arena = std::make_unique<XmlArena>();
  text_ = buffer.data() + start;
  arena->holdText(std::move(buffer));
  root_ = createElementData(*arena, nullptr, nullptr, false);
  innermost_ = root_;
  arena_ = arena.release();
}

XmlTreeBuilder::~XmlTreeBuilder() {
  if (root_ != nullptr) delete arena_;
}

char* XmlTreeBuilder::share(SharedNames& table, const char* start, size_t length) {
  // Names of a document differ in length or in their first, middle or last
  // byte often enough; the table is small and the probe compares them whole.
  const auto byteAt = [start](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(start[i])); };
  const size_t hash =
      length == 0 ? 0 : (length * 31 + byteAt(0)) * 31 * 31 + byteAt(length / 2) * 31 + byteAt(length - 1);
  for (size_t slot = hash % SharedNames::kSlots;; slot = (slot + 1) % SharedNames::kSlots) {
    SharedNames::Entry& entry = table.slots[slot];
    if (entry.text == nullptr) {
      char* text = createElementName(*arena_, start, length);
      if (table.count < SharedNames::kSlots / 2) {
        entry = {text, length};
        ++table.count;
      }
      return text;
    }
    if (entry.length == length && sameBytes(entry.text, start, length)) return entry.text;
  }
}

void XmlTreeBuilder::terminate(size_t at) {
  if (text_[at] == 0x0A) edits_.push_back({at, at + 1, 1, 0});
  text_[at] = 0;
}

char* XmlTreeBuilder::decodedString(XmlScanner& scanner, size_t start, size_t length, size_t plainBytes) {
  char* string = text_ + start;
  if (!decodesInPlace_) return decodeReferences(string, length, scanner, *arena_);
  const XmlInPlaceDecoding decoded = decodeReferencesInPlace(string, length, plainBytes, scanner);
  if (decoded.edited) edits_.push_back(decoded.edit);
  if (decoded.end == nullptr) return nullptr;
  // Inside the bytes that the decoding wrote over.
  if (decoded.end < string + length) {
    *decoded.end = 0;
    return string;
  }
  return plainString(scanner, start, length);
}

char* XmlTreeBuilder::plainString(const XmlScanner& scanner, size_t start, size_t length) {
  const size_t end = start + length;
  if (end < scanner.position) {
    terminate(end);
  } else {
    deferredTerminator_ = end;
  }
  return text_ + start;
}

void XmlTreeBuilder::appendChild(char* name, bool declaration) {
  XmlElementData* child = createElementData(*arena_, name, innermost_, declaration);
  children_.push_back(child);
  child->childCount = stagingBase(children_.size());
  child->textCount = stagingBase(texts_.size());
  child->clearCount = stagingBase(clears_.size());
  child->attributeCount = stagingBase(attributes_.size());
  innermost_ = child;
}

template <typename Entry>
char* XmlTreeBuilder::settle(XmlStagingStack<Entry>& staged, int32_t& base, char* into) {
  const auto start = static_cast<size_t>(base);
  const size_t size = staged.size() - start;
  base = static_cast<int32_t>(size);
  if (size == 0) return into;
  // One entry of a kind is the most common case, and a call for it would
  // cost more than the copy.
  if (size == 1) {
    std::memcpy(into, staged.data() + start, sizeof(Entry));
  } else {
    std::memcpy(into, staged.data() + start, size * sizeof(Entry));
  }
  staged.truncate(start);
  return into + size * sizeof(Entry);
}

void XmlTreeBuilder::closeInnermost() {
  XmlElementData* element = innermost_;
  const size_t bytes = (children_.size() - static_cast<size_t>(element->childCount)) * sizeof(XmlElementData*) +
                       (texts_.size() - static_cast<size_t>(element->textCount)) * sizeof(char*) +
                       (attributes_.size() - static_cast<size_t>(element->attributeCount)) * sizeof(XmlNameValue) +
                       (clears_.size() - static_cast<size_t>(element->clearCount)) * sizeof(XmlClearSection);
  char* block = bytes == 0 ? nullptr : static_cast<char*>(arena_->allocateAligned(bytes));
  element->childList = reinterpret_cast<XmlElementData**>(block);
  // In the order in which the record finds them in its block.
  block = settle(children_, element->childCount, block);
  block = settle(texts_, element->textCount, block);
  block = settle(attributes_, element->attributeCount, block);
  settle(clears_, element->clearCount, block);
  innermost_ = element->parentData;
}

XmlElement XmlTreeBuilder::finish() {
  while (innermost_ != nullptr) closeInnermost();
  XmlElement root = XmlElement::adopt(root_);
  root_ = nullptr;
  return root;
}
