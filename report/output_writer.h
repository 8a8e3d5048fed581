#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

// The report's way to a file descriptor. Lines are composed straight into
// one large buffer, which is written out when it is full, at flush() and
// when the writer goes; on a terminal every line is written as it ends, so
// that a reader sees it at once. Every write is checked: one that fails
// throws the FatalMessage "Can't write the report to standard output,
// terminating". With SIGPIPE at its default action a closed pipe ends the
// process quietly instead, as it does every filter.
class OutputWriter {
 public:
  explicit OutputWriter(int descriptor);
  // Writes out what is still buffered. A failure there goes unreported: the
  // writer only goes with bytes left while another failure is on its way.
  ~OutputWriter();
  OutputWriter(const OutputWriter&) = delete;
  OutputWriter& operator=(const OutputWriter&) = delete;

  void append(std::string_view text);
  void appendRepeated(char c, size_t count);
  void endLine();
  void flush();

 private:
  void writeOut();

  int descriptor_;
  bool lineByLine_;
  bool failed_ = false;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};
