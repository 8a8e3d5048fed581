#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "xml/errors.h"

namespace varnolt::xml {

// The memory that one parse holds at once: its text, the document's pages
// and the staging stacks. It is counted where a block is taken or given
// back, never per element, so that the count costs the parse nothing.
class XmlMemoryBudget {
 public:
  explicit XmlMemoryBudget(size_t limit) : limit_(limit) {}
  XmlMemoryBudget(const XmlMemoryBudget&) = delete;
  XmlMemoryBudget& operator=(const XmlMemoryBudget&) = delete;

  // Counts a block that is about to be taken. Throws XmlTooLarge, counting
  // nothing, when the whole would pass the limit.
  void take(size_t bytes) {
    if (bytes > limit_ - held_) throw XmlTooLarge{};
    held_ += bytes;
    if (held_ > peak_) peak_ = held_;
  }
  void giveBack(size_t bytes) noexcept { held_ -= bytes; }
  // The most held at once so far.
  size_t peak() const { return peak_; }

 private:
  size_t limit_;
  size_t held_ = 0;
  size_t peak_ = 0;
};

// Appends to a list whose room the budget counts. The list grows by
// doubling, as it would by itself, but only once the budget has room for
// the old block and the new one together, which both exist while the
// entries move. Out of line: lists are appended to now and then, and the
// paths of the callers stay short.
template <typename T>
[[gnu::noinline]] void PushCounted(std::vector<T>& list, const T& entry, XmlMemoryBudget& budget) {
  if (list.size() == list.capacity()) {
    const size_t room = list.capacity() == 0 ? 16 : 2 * list.capacity();
    if (room > SIZE_MAX / sizeof(T)) throw XmlTooLarge{};
    budget.take(room * sizeof(T));
    const size_t held = list.capacity() * sizeof(T);
    list.reserve(room);
    budget.giveBack(held);
  }
  list.push_back(entry);
}

}  // namespace varnolt::xml
