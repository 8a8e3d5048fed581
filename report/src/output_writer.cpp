#include "report/output_writer.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <system_error>

#include "base/fatal_message.h"
#include "terminal_view.h"
#include "write_all.h"
#include "write_behind.h"

namespace varnolt::report {

// A terminal takes the report line by line, so the thread that writes
// behind, which knows nothing of a terminal, is never started for one.
OutputWriter::OutputWriter(int descriptor, TextEncoding encoding)
    : descriptor_(descriptor),
      lineByLine_(isatty(descriptor) == 1),
      mayWriteBehind_(!lineByLine_),
      terminal_(lineByLine_ ? std::make_unique<TerminalView>(encoding) : nullptr),
      firstBuffer_(new char[kBufferSize]),
      buffer_(firstBuffer_.get()) {}

OutputWriter::OutputWriter(std::string& collected)
    : descriptor_(-1),
      collected_(&collected),
      lineByLine_(false),
      mayWriteBehind_(false),
      firstBuffer_(new char[kBufferSize]),
      buffer_(firstBuffer_.get()) {}

OutputWriter::~OutputWriter() {
  // What a collecting writer holds unflushed is dropped: growing the text
  // could throw, and it goes only while another failure is on its way.
  if (failed_ || collected_ != nullptr) return;
  if (behind_) {
    behind_->handOver(used_);
  } else {
    writeBytes(buffer_, used_, true);
  }
}

void OutputWriter::flush() {
  if (!behind_) return writeHere(true);
  handOver();
  if (!behind_->waitForWrites()) fail();
}

void OutputWriter::appendInParts(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kBufferSize) writeOut();
    const size_t part = std::min(text.size(), kBufferSize - used_);
    std::memcpy(buffer_ + used_, text.data(), part);
    used_ += part;
    text.remove_prefix(part);
  }
}

void OutputWriter::appendRepeatedInParts(char c, size_t count) {
  while (count > 0) {
    if (used_ == kBufferSize) writeOut();
    const size_t part = std::min(count, kBufferSize - used_);
    std::memset(buffer_ + used_, c, part);
    used_ += part;
    count -= part;
  }
}

// A report that fits one buffer goes out at flush() and starts no thread.
void OutputWriter::writeOut() {
  if (mayWriteBehind_) startWritingBehind();
  if (behind_) return handOver();
  writeHere(false);
}

// Without the memory or a thread for it, the writes stay in this thread.
void OutputWriter::startWritingBehind() {
  mayWriteBehind_ = false;
  try {
    behind_ = std::make_unique<WriteBehind>(descriptor_, buffer_, kBufferSize);
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
  }
}

void OutputWriter::handOver() {
  if (failed_) fail();
  char* next = behind_->handOver(used_);
  used_ = 0;
  if (next == nullptr) fail();
  buffer_ = next;
}

void OutputWriter::writeHere(bool last) {
  const size_t count = used_;
  used_ = 0;
  if (collected_ != nullptr) {
    collected_->append(buffer_, count);
    return;
  }
  if (failed_ || !writeBytes(buffer_, count, last)) fail();
}

bool OutputWriter::writeBytes(const char* bytes, size_t count, bool last) {
  if (!terminal_) return WriteAll(descriptor_, bytes, count);
  // In parts, so that what the terminal is shown fits a room of its own
  // here, with no allocation: the destructor, which must not throw, calls
  // this too.
  constexpr size_t kPart = 4096;
  char shown[TerminalView::RoomFor(kPart)];
  for (;;) {
    const size_t part = std::min(count, kPart);
    char* end = terminal_->show(std::string_view(bytes, part), shown);
    bytes += part;
    count -= part;
    if (count == 0 && last) end = terminal_->end(end);
    if (!WriteAll(descriptor_, shown, static_cast<size_t>(end - shown))) return false;
    if (count == 0) return true;
  }
}

void OutputWriter::fail() {
  failed_ = true;
  throw FatalMessage{"Can't write the report to standard output, terminating"};
}

}  // namespace varnolt::report
