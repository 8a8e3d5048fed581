#pragma once

#include <cstddef>
#include <string>

// Room for an input's bytes and the zero byte after them, which the parse
// may write into. It is mapped memory of its own rather than the heap's, so
// that large inputs get huge pages where the system offers them (a fresh
// buffer's page faults cost more than the copy out of the page cache), and
// so that a stream's buffer grows without copying what it holds.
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
  size_t capacity() const { return mapped_ == 0 ? 0 : mapped_ - 1; }
  // Room for at least `capacity` bytes, keeping those held. Gives false,
  // changing nothing, when the memory cannot be had.
  bool reserve(size_t capacity);
  // Keeps the first `size` bytes, at most the capacity, and ends them with
  // the zero byte.
  void resize(size_t size);

 private:
  void release();

  char* bytes_ = nullptr;
  size_t mapped_ = 0;
  size_t size_ = 0;
};

// How reading an input whole ended.
enum class InputStatus {
  Read,        // the bytes are in the buffer, possibly none
  Unreadable,  // the path names nothing that opens as an input, or reading failed
  TooLarge,    // the input holds more bytes than the limit, or no memory was left for them
};

struct InputRead {
  InputStatus status = InputStatus::Unreadable;
  InputBuffer text;  // the bytes read, with status Read
};

// Reads a regular file, or a FIFO or pipe to its end, into one buffer. A
// regular file is read up to the size it had when it was opened. A FIFO
// that no writer holds open reads as empty, without waiting.
InputRead readInput(const std::string& path, size_t sizeLimit);

// The most bytes that an input may hold: half the physical memory, so that
// a stream that never ends is stopped long before the system runs out of
// memory.
size_t defaultInputSizeLimit();
