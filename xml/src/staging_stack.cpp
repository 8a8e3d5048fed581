#include "staging_stack.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace varnolt::xml {

namespace {

// Below this, buffers come from the heap: mapping costs system calls, and
// small buffers hold too little to matter.
constexpr size_t kMappedBytes = 256 * 1024;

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
  size_t capacity = capacity_ < 256 ? 256 : capacity_;
  while (capacity < bytes) {
    if (capacity > SIZE_MAX / 2) throw std::bad_alloc();
    capacity *= 2;
  }
  char* data = AllocateStagingBytes(capacity);
  if (used != 0) std::memcpy(data, data_, used);
  ReleaseStagingBytes(data_, capacity_);
  data_ = data;
  capacity_ = capacity;
}

bool XmlStagingBytes::releaseTail(size_t keep, size_t used) noexcept {
  if (capacity_ < kMappedBytes) return false;
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t from = (keep + page - 1) / page * page;
  const size_t to = (used + page - 1) / page * page;
  if (to <= from) return false;
  // Private anonymous pages read as zero again after this; the stack holds
  // no entries there.
  return ::madvise(data_ + from, to - from, MADV_DONTNEED) == 0;
}

}  // namespace varnolt::xml
