#include "staging_stack.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace varnolt::xml {

namespace {

// Below this, buffers come from the heap: mapping costs system calls, and
// small buffers hold too little to matter.
constexpr size_t kMappedBytes = 256 * 1024;

// The step in which a mapped buffer's use is counted: a call to the budget
// comes only after thousands of entries.
constexpr size_t kCountedStep = 64 * 1024;

size_t PageSize() {
  static const auto size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

size_t RoundUp(size_t bytes, size_t step) { return (bytes + step - 1) / step * step; }

// What the budget counts of a buffer of `capacity` bytes whose first
// `bytes` are in use.
size_t CountedPart(size_t capacity, size_t bytes) {
  if (capacity < kMappedBytes) return capacity;
  return std::min(capacity, RoundUp(bytes, kCountedStep));
}

char* AllocateStagingBytes(size_t bytes) {
  if (bytes < kMappedBytes) return static_cast<char*>(::operator new(bytes));
  void* buffer = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (buffer == MAP_FAILED) throw std::bad_alloc();
  return static_cast<char*>(buffer);
}

void ReleaseStagingBytes(char* buffer, size_t bytes) noexcept {
  if (buffer == nullptr) return;
  if (bytes < kMappedBytes) {
    ::operator delete(buffer);
    return;
  }
  ::munmap(buffer, bytes);
}

}  // namespace

XmlStagingBytes::~XmlStagingBytes() { ReleaseStagingBytes(data_, capacity_); }

void XmlStagingBytes::grow(size_t bytes, size_t used) {
  if (bytes <= capacity_) {
    // Pages given back before are wanted again.
    const size_t counted = CountedPart(capacity_, bytes);
    budget_.take(counted - counted_);
    counted_ = counted;
    return;
  }
  size_t capacity = capacity_ < 256 ? 256 : capacity_;
  while (capacity < bytes) {
    if (capacity > SIZE_MAX / 2) throw XmlTooLarge{};
    capacity *= 2;
  }
  // Both buffers are held while the entries move.
  const size_t counted = CountedPart(capacity, bytes);
  budget_.take(counted);
  char* data = AllocateStagingBytes(capacity);
  if (used != 0) std::memcpy(data, data_, used);
  ReleaseStagingBytes(data_, capacity_);
  budget_.giveBack(counted_);
  data_ = data;
  capacity_ = capacity;
  counted_ = counted;
}

bool XmlStagingBytes::releaseTail(size_t keep, size_t used) noexcept {
  if (capacity_ < kMappedBytes) return false;
  const size_t page = PageSize();
  const size_t from = RoundUp(keep, page);
  const size_t to = RoundUp(used, page);
  if (to <= from) return false;
  // Private anonymous pages read as zero again after this; the stack holds
  // no entries there.
  if (::madvise(data_ + from, to - from, MADV_DONTNEED) != 0) return false;
  if (counted_ > from) {
    budget_.giveBack(counted_ - from);
    counted_ = from;
  }
  return true;
}

}  // namespace varnolt::xml
