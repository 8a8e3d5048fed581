#pragma once

#include <cstddef>

namespace varnolt::xml {

// Room for a text's bytes and the zero byte after them, which the parse
// writes into: a parsed document keeps its strings in it. A small buffer
// comes from the heap; from the size of a huge page on it is mapped memory
// of its own, so that a large input gets huge pages where the system offers
// them (a fresh buffer's page faults cost more than the copy out of the page
// cache) and a stream's buffer grows without copying what it holds.
class InputBuffer {
 public:
  InputBuffer() = default;
  InputBuffer(InputBuffer&& other) noexcept;
  InputBuffer& operator=(InputBuffer&& other) noexcept;
  InputBuffer(const InputBuffer&) = delete;
  InputBuffer& operator=(const InputBuffer&) = delete;
  ~InputBuffer();

  // The bytes, followed by a zero byte; nullptr while nothing is reserved.
  char* data() const { return bytes_; }
  size_t size() const { return size_; }
  // How many bytes fit before the zero byte.
  size_t capacity() const { return room_ == 0 ? 0 : room_ - 1; }
  // Room for at least `capacity` bytes, keeping those held. Gives false,
  // changing nothing, when the memory cannot be had.
  bool reserve(size_t capacity);
  // Keeps the first `size` bytes, at most the capacity, and ends them with
  // the zero byte.
  void resize(size_t size);

 private:
  bool mapped() const;
  void release();

  char* bytes_ = nullptr;
  size_t room_ = 0;  // bytes allocated, the zero byte's included
  size_t size_ = 0;
};

}  // namespace varnolt::xml
