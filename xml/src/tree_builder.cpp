#include "tree_builder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "element_access.h"
#include "references.h"

namespace varnolt::xml {

namespace {

// Where an open element's entries begin, kept in its count fields: all four
// are looked at in one test.
void CheckStagingBases(size_t children, size_t texts, size_t clears, size_t attributes) {
  if ((children | texts | clears | attributes) > static_cast<size_t>(INT32_MAX)) throw XmlTooLarge{};
}

}  // namespace

XmlTreeBuilder::XmlTreeBuilder(InputBuffer buffer, size_t start, size_t memoryLimit, bool attributesAsOffsets,
                               XmlTextUse use)
    : budget_(memoryLimit), reusesText_(use == XmlTextUse::GiveOver) {
  // The text and its zero byte, as they are held.
  budget_.take(buffer.size() + 1);
  auto arena = std::make_unique<XmlArena>();
  text_ = buffer.data() + start;
  arena->holdText(std::move(buffer), attributesAsOffsets);
  arena->countPagesIn(&budget_);
  if (reusesText_) arena->useTextAsRoom(text_);
  open_.push_back({nullptr, 0, 0, 0, 0, false});
  arena_ = arena.release();
}

XmlTreeBuilder::XmlTreeBuilder(XmlTreeBuilder& first, size_t partStart, size_t memoryLimit)
    : budget_(memoryLimit), text_(first.text_), reusesText_(first.reusesText_), partBase_(true) {
  auto arena = std::make_unique<XmlArena>();
  arena->serveDocumentOf(first.arena_->owner());
  arena->countPagesIn(&budget_);
  // The part's "<" is read by the part before as the end of its own text.
  if (reusesText_) arena->useTextAsRoom(text_ + partStart + 1);
  open_.push_back({nullptr, 0, 0, 0, 0, false});
  arena_ = arena.release();
}

XmlTreeBuilder::~XmlTreeBuilder() {
  if (!handedOut_) delete arena_;
}

char* XmlTreeBuilder::rememberAttributeName(RecentName& recent, const char* start, size_t length) {
  recent = {ShareName(attributeNames_, SharedNameSlot(start, length), start, length, *arena_, XmlNameStore::TextFront),
            length};
  return recent.text;
}

void XmlTreeBuilder::terminate(size_t at) {
  if (text_[at] == 0x0A) PushCounted(edits_, {at, at + 1, 1, 0}, budget_);
  text_[at] = 0;
}

char* XmlTreeBuilder::decodedString(XmlScanner& scanner, size_t start, size_t length, size_t plainBytes) {
  char* string = text_ + start;
  if (!decodesInPlace_) return decodeReferences(string, length, scanner, *arena_);
  if (reusesText_) {
    char* end = decodeReferencesTo(string, length, plainBytes, scanner, arena_->textFront());
    return end == nullptr ? nullptr : arena_->keepStringAtFront(end);
  }
  const XmlInPlaceDecoding decoded = decodeReferencesInPlace(string, length, plainBytes, scanner);
  if (decoded.edited) PushCounted(edits_, decoded.edit, budget_);
  if (decoded.end == nullptr) return nullptr;
  // Inside the bytes that the decoding wrote over.
  if (decoded.end < string + length) {
    *decoded.end = 0;
    return string;
  }
  return plainString(scanner, start, length);
}

char* XmlTreeBuilder::plainString(const XmlScanner& scanner, size_t start, size_t length) {
  if (reusesText_) return arena_->moveStringToFront(text_ + start, length);
  const size_t end = start + length;
  if (end < scanner.position) {
    terminate(end);
  } else {
    deferredTerminator_ = end;
  }
  return text_ + start;
}

void XmlTreeBuilder::appendChild(char* name, bool declaration) {
  const size_t childBase = children_.size();
  const size_t textBase = texts_.size();
  const size_t clearBase = clears_.size();
  const size_t attributeBase = attributes_.size();
  CheckStagingBases(childBase, textBase, clearBase, attributeBase);
  if (open_.size() >= mostNesting_) throw XmlTooLarge{};
  XmlOpenElement& element = open_.pushUnfilled();
  element.name = name;
  element.childBase = static_cast<int32_t>(childBase);
  element.textBase = static_cast<int32_t>(textBase);
  element.clearBase = static_cast<int32_t>(clearBase);
  element.attributeBase = static_cast<int32_t>(attributeBase);
  element.declaration = declaration;
}

template <typename Entry>
char* XmlTreeBuilder::settle(XmlStagingStack<Entry>& staged, int32_t base, char* into) {
  const auto start = static_cast<size_t>(base);
  const size_t size = staged.size() - start;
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
  const XmlOpenElement& element = innermost();
  const XmlElementCounts counts{children_.size() - static_cast<size_t>(element.childBase),
                                texts_.size() - static_cast<size_t>(element.textBase),
                                attributes_.size() - static_cast<size_t>(element.attributeBase),
                                clears_.size() - static_cast<size_t>(element.clearBase)};
  XmlElementData* record = CreateElementData(*arena_, element.name, element.declaration, counts);
  XmlElementData** children = record->childList();
  // In the order in which the record finds them after it.
  char* into = settle(children_, element.childBase, reinterpret_cast<char*>(children));
  for (size_t i = 0; i < counts.children; ++i) children[i]->parentData = record;
  into = settle(texts_, element.textBase, into);
  settle(clears_, element.clearBase, into);
  if (counts.attributes != 0) {
    WriteAttributes(*arena_, record, attributes_.data() + element.attributeBase);
    attributes_.truncate(static_cast<size_t>(element.attributeBase));
  }
  open_.truncate(open_.size() - 1);
  if (open_.size() == 0) {
    document_ = record;
  } else {
    children_.push_back(record);
  }
}

void XmlTreeBuilder::releasePassedText(size_t position) {
  // A look at every huge page's worth; what lies right behind the front is
  // kept for the records to come, which would otherwise take fresh pages
  // there.
  constexpr size_t kReleaseStep = size_t{2} << 20;
  constexpr size_t kSpareRoom = size_t{2} << 20;
  arena_->releasePassedText(text_ + position, kSpareRoom);
  nextRelease_ = position + kReleaseStep;
}

void XmlTreeBuilder::recordOuterClose(const char* name, size_t length) {
  if (outerCloses_.size() >= mostNesting_) throw XmlTooLarge{};
  PushCounted(outerCloses_, {closeNames_.size(), stagedSizes()}, budget_);
  // Room for the copy counted as the list's room is: doubled, the old and
  // the new together while the bytes move.
  const size_t size = closeNames_.size() + length + 2;
  if (size > closeNames_.capacity()) {
    const size_t room = std::max(size, 2 * closeNames_.capacity());
    budget_.take(room);
    const size_t held = closeNames_.capacity();
    closeNames_.reserve(room);
    budget_.giveBack(held);
  }
  closeNames_.insert(closeNames_.end(), name, name + length + 1);
  closeNames_.push_back(0);
}

void XmlTreeBuilder::finishPart(size_t end) {
  if (reusesText_) arena_->releasePassedText(text_ + end, 0);
}

XmlElement XmlTreeBuilder::handOut(XmlElementData* root) {
  document_ = root;
  arena_->countPagesIn(nullptr);
  handedOut_ = true;
  return XmlElementAccess::adopt(document_);
}

XmlElement XmlTreeBuilder::finish() {
  while (open_.size() != 0) closeInnermost();
  // Once the document is whole, the text that it does not hold is dead.
  if (reusesText_) arena_->releasePassedText(arena_->textEnd(), 0);
  // The budget goes with the builder; the document takes no more pages.
  arena_->countPagesIn(nullptr);
  handedOut_ = true;
  return XmlElementAccess::adopt(document_);
}

}  // namespace varnolt::xml
