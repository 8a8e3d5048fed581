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
