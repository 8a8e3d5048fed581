#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A regular file open for reading, closed when the holder goes. Directories,
// pipes and devices count as files that do not open: reading them could
// block or never end.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  bool isOpen() const { return descriptor_ >= 0; }
  int64_t size() const { return size_; }
  // Reads up to `count` bytes; gives the count read, fewer only at the end of
  // the file, or -1 when reading fails.
  int64_t read(char* into, size_t count);
  void close();

 private:
  int descriptor_ = -1;
  int64_t size_ = 0;
};
