#include "report/output_writer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/fatal_message.h"

namespace varnolt::report {

namespace {

// A descriptor that the caller left non-blocking takes no more while its
// reader lags behind; that is no failure, and the writing waits for room.
bool WaitForRoom(int descriptor) {
  pollfd room{descriptor, POLLOUT, 0};
  while (poll(&room, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Short writes go on from where they stopped, and a signal that interrupts
// a write has it tried again.
bool WriteAll(int descriptor, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitForRoom(descriptor)) continue;
      return false;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

OutputWriter::OutputWriter(int descriptor)
    : descriptor_(descriptor), lineByLine_(isatty(descriptor) == 1), buffer_(new char[kBufferSize]) {}

OutputWriter::OutputWriter(std::string& collected)
    : descriptor_(-1), collected_(&collected), lineByLine_(false), buffer_(new char[kBufferSize]) {}

OutputWriter::~OutputWriter() {
  // What a collecting writer holds unflushed is dropped: growing the text
  // could throw, and it goes only while another failure is on its way.
  if (collected_ == nullptr && !failed_) WriteAll(descriptor_, buffer_.get(), used_);
}

void OutputWriter::appendInParts(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kBufferSize) writeOut();
    const size_t part = std::min(text.size(), kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, text.data(), part);
    used_ += part;
    text.remove_prefix(part);
  }
}

void OutputWriter::appendRepeatedInParts(char c, size_t count) {
  while (count > 0) {
    if (used_ == kBufferSize) writeOut();
    const size_t part = std::min(count, kBufferSize - used_);
    std::memset(buffer_.get() + used_, c, part);
    used_ += part;
    count -= part;
  }
}

void OutputWriter::writeOut() {
  const size_t count = used_;
  used_ = 0;
  if (collected_ != nullptr) {
    collected_->append(buffer_.get(), count);
    return;
  }
  if (WriteAll(descriptor_, buffer_.get(), count)) return;
  failed_ = true;
  throw FatalMessage{"Can't write the report to standard output, terminating"};
}

}  // namespace varnolt::report
