#include "report/output_writer.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <system_error>

#include "base/fatal_message.h"
#include "write_all.h"
#include "write_behind.h"

namespace varnolt::report {

OutputWriter::OutputWriter(int descriptor)
    : descriptor_(descriptor),
      lineByLine_(isatty(descriptor) == 1),
      mayWriteBehind_(!lineByLine_),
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
    WriteAll(descriptor_, buffer_, used_);
  }
}

void OutputWriter::flush() {
  if (!behind_) return writeHere();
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
  writeHere();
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

void OutputWriter::writeHere() {
  const size_t count = used_;
  used_ = 0;
  if (collected_ != nullptr) {
    collected_->append(buffer_, count);
    return;
  }
  if (failed_ || !WriteAll(descriptor_, buffer_, count)) fail();
}

void OutputWriter::fail() {
  failed_ = true;
  throw FatalMessage{"Can't write the report to standard output, terminating"};
}

}  // namespace varnolt::report
