#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <utility>

namespace varnolt::xml {

namespace {

// What a pipe holds by default: a smaller first step would only mean more steps.
constexpr size_t kFirstStreamCapacity = size_t{64} << 10;

// Whether the input is the very file, FIFO or pipe that the report or the
// log goes to: reading it would read back what the run writes, and a pipe
// would wait on the program itself for ever. With standard output or error
// closed, the input may have been opened as that descriptor itself.
bool IsStandardOutputOrError(int descriptor, const struct stat& input) {
  for (const int output : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat status;
    if (output != descriptor && ::fstat(output, &status) == 0 && status.st_dev == input.st_dev &&
        status.st_ino == input.st_ino)
      return true;
  }
  return false;
}

// A regular file, a FIFO or a pipe, open for reading and closed when the
// holder goes. Directories, terminals and other devices count as files that
// do not open: reading them could wait for a person or never end. So do
// standard output and standard error.
class InputFile {
 public:
  explicit InputFile(const std::string& path) {
    // Without O_NONBLOCK the open of a FIFO would wait for a writer.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) return;
    struct stat status;
    if (::fstat(descriptor_, &status) != 0 || IsStandardOutputOrError(descriptor_, status)) {
      close();
    } else if (S_ISREG(status.st_mode)) {
      size_ = static_cast<size_t>(status.st_size);
      // The files of /proc and the like report no size whatever they hold.
      stream_ = size_ == 0;
    } else if (S_ISFIFO(status.st_mode)) {
      stream_ = true;
      // Reads then wait while a writer holds the FIFO open and has not yet
      // written, instead of failing; without a writer they see the end.
      const int flags = ::fcntl(descriptor_, F_GETFL);
      if (flags < 0 || ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) close();
    } else {
      close();
    }
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { close(); }

  bool isOpen() const { return descriptor_ >= 0; }
  // A FIFO, a pipe or a file that reports no size, whose size is known only
  // once it has been read to its end.
  bool isStream() const { return stream_; }
  // The size of a regular file when it was opened.
  size_t size() const { return size_; }
  int descriptor() const { return descriptor_; }

  // Reads up to `count` bytes; gives the count read, fewer only at the end
  // of the input, or -1 when reading fails.
  int64_t read(char* into, size_t count) {
    size_t done = 0;
    while (done < count) {
      const ssize_t got = ::read(descriptor_, into + done, count - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return -1;
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
  }

 private:
  void close() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
  }

  int descriptor_ = -1;
  bool stream_ = false;
  size_t size_ = 0;
};

InputRead EndedWith(InputStatus status) {
  InputRead read;
  read.status = status;
  return read;
}

InputRead ReadRegularFile(InputFile& file, size_t sizeLimit, const ReadParts& parts) {
  if (file.size() > sizeLimit) return EndedWith(InputStatus::TooLarge);
  InputRead read;
  if (!read.text.reserve(file.size())) throw std::bad_alloc();
  const int64_t got = ReadInParts(file.descriptor(), read.text.data(), file.size(), parts);
  if (got < 0) return EndedWith(InputStatus::Unreadable);
  read.text.resize(static_cast<size_t>(got));
  read.status = InputStatus::Read;
  return read;
}

// Whether a stream that has given `sizeLimit` bytes has nothing more.
bool StreamEndsHere(InputFile& file) {
  char probe;
  return file.read(&probe, 1) == 0;
}

size_t GrownCapacity(size_t held, size_t sizeLimit) {
  if (held > sizeLimit / 2) return sizeLimit;
  return std::min(std::max(2 * held, kFirstStreamCapacity), sizeLimit);
}

InputRead ReadStream(InputFile& file, size_t sizeLimit) {
  InputRead read;
  InputBuffer& text = read.text;
  if (!text.reserve(std::min(kFirstStreamCapacity, sizeLimit))) throw std::bad_alloc();
  size_t held = 0;
  for (;;) {
    const size_t end = std::min(text.capacity(), sizeLimit);
    if (held == end) {
      if (held == sizeLimit) {
        if (!StreamEndsHere(file)) return EndedWith(InputStatus::TooLarge);
        break;
      }
      if (!text.reserve(GrownCapacity(held, sizeLimit))) throw std::bad_alloc();
      continue;
    }
    const int64_t got = file.read(text.data() + held, end - held);
    if (got < 0) return EndedWith(InputStatus::Unreadable);
    held += static_cast<size_t>(got);
    if (held < end) break;
  }
  text.resize(held);
  read.status = InputStatus::Read;
  return read;
}

}  // namespace

InputRead ReadInput(const std::string& path, size_t sizeLimit, const ReadParts& parts) {
  InputFile file(path);
  if (!file.isOpen()) return EndedWith(InputStatus::Unreadable);
  return file.isStream() ? ReadStream(file, sizeLimit) : ReadRegularFile(file, sizeLimit, parts);
}

}  // namespace varnolt::xml
