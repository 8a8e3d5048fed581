#include "arena.h"

#include <new>

namespace varnolt::xml {

struct alignas(std::max_align_t) XmlArena::Page {
  Page* previous;
};

XmlArena::~XmlArena() {
  while (pages_ != nullptr) {
    Page* previous = pages_->previous;
    ::operator delete(pages_);
    pages_ = previous;
  }
}

void XmlArena::holdText(InputBuffer text, bool attributesAsOffsets) {
  text_ = std::move(text);
  if (attributesAsOffsets && text_.size() < kOffsetRange) offsetBase_ = text_.data();
}

void XmlArena::releasePassedText(const char* end, size_t spare) {
  InputBuffer& text = owner_->text_;
  const auto base = reinterpret_cast<uintptr_t>(text.data());
  const uintptr_t from = textCursor_ - base + spare;
  const auto to = static_cast<size_t>(reinterpret_cast<uintptr_t>(end) - base);
  if (from < to) text.releaseBytes(from, to);
}

void XmlArena::takePagesOf(XmlArena& part) {
  // The part's pages go behind the current one, which keeps its room.
  while (part.pages_ != nullptr) {
    Page* page = part.pages_;
    part.pages_ = page->previous;
    if (pages_ == nullptr) {
      page->previous = nullptr;
      pages_ = page;
    } else {
      page->previous = pages_->previous;
      pages_->previous = page;
    }
  }
  part.cursor_ = part.limit_ = 0;
  requested_ += part.requested_;
}

uint32_t XmlArena::detachValue(char* value) {
  // One number less than the range: the top one marks a bare attribute.
  if (detached_.size() >= kOffsetRange - 1) throw XmlTooLarge{};
  if (budget_ != nullptr) {
    PushCounted(detached_, value, *budget_);
  } else {
    detached_.push_back(value);
  }
  return static_cast<uint32_t>(detached_.size() - 1);
}

void* XmlArena::allocateFromNewPage(size_t bytes) {
  // A request larger than a quarter page gets a page of its own, so that the
  // room left on the current page is not thrown away.
  const bool ownPage = bytes > nextPageSize_ / 4;
  const size_t room = ownPage ? bytes : nextPageSize_;
  if (room > SIZE_MAX - sizeof(Page)) throw XmlTooLarge{};
  if (budget_ != nullptr) budget_->take(sizeof(Page) + room);
  Page* page = static_cast<Page*>(::operator new(sizeof(Page) + room));
  char* start = reinterpret_cast<char*>(page + 1);
  if (ownPage && pages_ != nullptr) {
    page->previous = pages_->previous;
    pages_->previous = page;
    return start;
  }
  page->previous = pages_;
  pages_ = page;
  if (nextPageSize_ < kLargestPageSize) nextPageSize_ *= 2;
  cursor_ = reinterpret_cast<uintptr_t>(start) + bytes;
  limit_ = reinterpret_cast<uintptr_t>(start) + room;
  return start;
}

}  // namespace varnolt::xml
