#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "report/text_encoding.h"

namespace varnolt::report {

class TerminalView;
class WriteBehind;

// The report's way to a file descriptor. Lines are composed straight into
// one large buffer, which is written out when it is full, at flush() and
// when the writer goes; on a terminal every line is written as it ends, so
// that a reader sees it at once. Elsewhere, once a first full buffer goes
// out, a thread of its own writes the full buffers while the next one is
// composed, and flush() returns when all is written. A descriptor left
// non-blocking is waited on while it takes no more. Every write is checked:
// one that fails throws the FatalMessage "Can't write the report to
// standard output, terminating", by the next flush() at the latest, and
// nothing is written after it. With SIGPIPE at its default action a closed
// pipe ends the process quietly instead, as it does every filter.
//
// A terminal is shown the control characters of the text visibly instead
// of obeying them (see TerminalView), the text read in `encoding`; to any
// other descriptor the bytes go as they are.
class OutputWriter {
 public:
  explicit OutputWriter(int descriptor, TextEncoding encoding = TextEncoding::Utf8);
  // A writer whose bytes go to the end of `collected` instead, when a
  // buffer is full and at flush().
  explicit OutputWriter(std::string& collected);
  // Writes out what is still buffered. A failure there goes unreported: the
  // writer only goes with bytes left while another failure is on its way.
  ~OutputWriter();
  OutputWriter(const OutputWriter&) = delete;
  OutputWriter& operator=(const OutputWriter&) = delete;

  // The short pieces of a line are copied in place; only a piece that does
  // not fit takes the way through writeOut().
  void append(std::string_view text) {
    if (text.size() > kBufferSize - used_) return appendInParts(text);
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void appendRepeated(char c, size_t count) {
    if (count > kBufferSize - used_) return appendRepeatedInParts(c, count);
    std::memset(buffer_ + used_, c, count);
    used_ += count;
  }
  void endLine() {
    append(std::string_view("\n", 1));
    if (lineByLine_) writeOut();
  }
  // Room for a whole line of `count` bytes, its line end included, to be
  // composed in place and ended by endLineAt(); what is buffered is written
  // out first where the line does not fit behind it. nullptr for a line
  // longer than the buffer, which takes the way of the pieces above.
  char* lineRoom(size_t count) {
    if (count <= kBufferSize - used_) return buffer_ + used_;
    if (count > kBufferSize) return nullptr;
    writeOut();
    return buffer_;
  }
  // Ends the line composed from lineRoom() up to `end`, behind its line end.
  void endLineAt(const char* end) {
    used_ = static_cast<size_t>(end - buffer_);
    if (lineByLine_) writeOut();
  }
  void flush();
  // The bytes composed since the buffer was last written out.
  size_t buffered() const { return used_; }

 private:
  static constexpr size_t kBufferSize = size_t{1} << 18;

  void appendInParts(std::string_view text);
  void appendRepeatedInParts(char c, size_t count);
  // A full buffer, or a line on a terminal.
  void writeOut();
  void startWritingBehind();
  void handOver();
  // Writes out the buffer in this thread; `last` at the end of the report.
  void writeHere(bool last);
  // Writes `count` bytes in this thread, as a terminal is shown them there;
  // `last` when nothing follows them. False when a write fails.
  bool writeBytes(const char* bytes, size_t count, bool last);
  [[noreturn]] void fail();

  int descriptor_;
  std::string* collected_ = nullptr;
  bool lineByLine_;
  bool mayWriteBehind_;
  bool failed_ = false;
  // Only on a terminal.
  std::unique_ptr<TerminalView> terminal_;
  std::unique_ptr<char[]> firstBuffer_;
  // The buffer being composed: the first, or one the thread gave back.
  char* buffer_;
  size_t used_ = 0;
  // Declared after the first buffer, which its thread may still be writing
  // as it ends.
  std::unique_ptr<WriteBehind> behind_;
};

}  // namespace varnolt::report
