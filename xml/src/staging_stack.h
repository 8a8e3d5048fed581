#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "memory_budget.h"

namespace varnolt::xml {

// The bytes that a staging stack keeps its entries in, growing by doubling.
// Large buffers are mapped from the system directly, so that the part a
// stack no longer uses can leave the process. The budget counts the bytes
// that the stack may have in use: all of a small buffer, and of a mapped one
// the part up to the highest entries, taken in steps, since the pages beyond
// hold nothing until entries are written there.
class XmlStagingBytes {
 public:
  explicit XmlStagingBytes(XmlMemoryBudget& budget) : budget_(budget) {}
  XmlStagingBytes(const XmlStagingBytes&) = delete;
  XmlStagingBytes& operator=(const XmlStagingBytes&) = delete;
  ~XmlStagingBytes();

  char* data() const { return data_; }
  // How many bytes from the start the stack may write to as they are
  // counted now.
  size_t counted() const { return counted_; }
  // Counted room for at least `bytes`, keeping the first `used`. Throws
  // XmlTooLarge or std::bad_alloc.
  void grow(size_t bytes, size_t used);
  // Gives the whole pages from `keep` bytes up to `used` bytes back to the
  // system, for a mapped buffer, and to the budget; true when they went.
  bool releaseTail(size_t keep, size_t used) noexcept;

 private:
  XmlMemoryBudget& budget_;
  char* data_ = nullptr;
  size_t capacity_ = 0;
  size_t counted_ = 0;
};

// A stack of plain entries whose memory follows its size down: when deep
// elements close one after the other, what they staged moves to their
// arrays in the arena, and without giving it back the process would hold
// both at once.
template <typename T>
class XmlStagingStack {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit XmlStagingStack(XmlMemoryBudget& budget) : bytes_(budget) {}

  void push_back(const T& entry) { std::memcpy(&pushUnfilled(), &entry, sizeof(T)); }
  // A new entry at the top for the caller to fill in field by field: an
  // entry composed elsewhere and copied whole would be stored and loaded
  // back in pieces of other sizes, which stalls the load.
  T& pushUnfilled() {
    if ((size_ + 1) * sizeof(T) > bytes_.counted()) bytes_.grow((size_ + 1) * sizeof(T), size_ * sizeof(T));
    return reinterpret_cast<T*>(bytes_.data())[size_++];
  }
  size_t size() const { return size_; }
  const T* data() const { return reinterpret_cast<const T*>(bytes_.data()); }
  void truncate(size_t size) {
    // The stack only shrinks here, so its largest size since the last
    // release is seen here too.
    if (size_ > used_) used_ = size_;
    size_ = size;
    // Given back a good deal at a time, so that a system call comes only
    // after thousands of entries.
    if ((used_ - size) * sizeof(T) >= kReleasedBytes && bytes_.releaseTail(size * sizeof(T), used_ * sizeof(T)))
      used_ = size;
  }

 private:
  static constexpr size_t kReleasedBytes = 64 * 1024;
  XmlStagingBytes bytes_;
  size_t size_ = 0;
  size_t used_ = 0;
};

}  // namespace varnolt::xml
