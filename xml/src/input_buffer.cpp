/*
 * Keeps a growable run of bytes with a zero byte after it, on the heap while small and in an
 * anonymous private mapping from 2 MiB up. No flag tells the two apart: the room alone decides how
 * a block is grown and freed, so it must be the exact length allocated. Callers reserve first,
 * fill the bytes, then resize, which writes the zero byte.
 */
#include "xml/input_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace varnolt::xml {

namespace {

constexpr size_t kHugePageSize = size_t{2} << 20;

size_t PageSize() {
  static const auto size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

bool IsMappedSize(size_t room) { return room >= kHugePageSize; }

// What to allocate for `capacity` bytes and the zero byte: that much on the
// heap, whole pages when mapped; 0 when no allocation can be that large.
size_t RoomFor(size_t capacity) {
  // One more than SIZE_MAX would wrap to 0.
  if (capacity == SIZE_MAX) return 0;
  const size_t room = capacity + 1;
  if (!IsMappedSize(room)) return room;
  const size_t page = PageSize();
  if (room > SIZE_MAX - page) return 0;
  // With pages of 4096 bytes, a capacity of 2097152 needs 2097153 and takes 2101248.
  return (room + page - 1) / page * page;
}

void AdviseHugePages(void* bytes, size_t length) {
#ifdef MADV_HUGEPAGE
  // Only advice: where huge pages are not to be had, small pages serve.
  ::madvise(bytes, length, MADV_HUGEPAGE);
#else
  (void)bytes;
  (void)length;
#endif
}

char* MapFresh(size_t length) {
  void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  AdviseHugePages(mapped, length);
  return static_cast<char*>(mapped);
}

char* Remap(char* bytes, size_t from, size_t to) {
  void* mapped = ::mremap(bytes, from, to, MREMAP_MAYMOVE);
  if (mapped == MAP_FAILED) return nullptr;
  AdviseHugePages(mapped, to);
  return static_cast<char*>(mapped);
}

}  // namespace

InputBuffer::InputBuffer(InputBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      room_(std::exchange(other.room_, 0)),
      size_(std::exchange(other.size_, 0)) {}

InputBuffer& InputBuffer::operator=(InputBuffer&& other) noexcept {
  if (this != &other) {
    release();
    bytes_ = std::exchange(other.bytes_, nullptr);
    room_ = std::exchange(other.room_, 0);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

InputBuffer::~InputBuffer() { release(); }

bool InputBuffer::mapped() const { return IsMappedSize(room_); }

// On failure the old block, its room and its size stay as they were. Even a capacity of 0
// allocates on first use, for the zero byte.
bool InputBuffer::reserve(size_t capacity) {
  if (bytes_ != nullptr && capacity <= this->capacity()) return true;
  const size_t room = RoomFor(capacity);
  if (room == 0) return false;
  char* grown = nullptr;
  if (!IsMappedSize(room)) {
    grown = static_cast<char*>(std::realloc(bytes_, room));
  } else if (mapped()) {
    grown = Remap(bytes_, room_, room);
  } else {
    // The step from the heap to a mapping copies what is held, once.
    grown = MapFresh(room);
    if (grown != nullptr && bytes_ != nullptr) {
      // The old room is below the mapping threshold and the new one is not, so the whole block
      // fits.
      std::memcpy(grown, bytes_, room_);
      std::free(bytes_);
    }
  }
  if (grown == nullptr) return false;
  bytes_ = grown;
  room_ = room;
  return true;
}

// Clamped to the capacity, which leaves room for the zero byte; without a block it does nothing.
void InputBuffer::resize(size_t size) {
  if (bytes_ == nullptr) return;
  size_ = std::min(size, capacity());
  bytes_[size_] = 0;
}

// The room must be cleared last, since it picks the way to free and gives munmap its length.
void InputBuffer::release() {
  if (bytes_ == nullptr) return;
  if (mapped())
    ::munmap(bytes_, room_);
  else
    std::free(bytes_);
  bytes_ = nullptr;
  room_ = 0;
  size_ = 0;
}

}  // namespace varnolt::xml
