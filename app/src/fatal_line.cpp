#include "fatal_line.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace varnolt::app {

namespace {

// The bytes of a line, gathered on the stack and written in as few calls
// as they fill.
class StackLine {
 public:
  StackLine() = default;
  StackLine(const StackLine&) = delete;
  StackLine& operator=(const StackLine&) = delete;
  ~StackLine() { flush(); }

  bool endsLine() const { return used_ > 0 && bytes_[used_ - 1] == '\n'; }

  void append(std::string_view text) {
    while (!text.empty()) {
      if (used_ == sizeof bytes_) flush();
      const size_t taken = text.size() < sizeof bytes_ - used_ ? text.size() : sizeof bytes_ - used_;
      for (size_t i = 0; i < taken; ++i) bytes_[used_ + i] = text[i];
      used_ += taken;
      text.remove_prefix(taken);
    }
  }

 private:
  void flush() {
    for (size_t done = 0; done < used_;) {
      const ssize_t wrote = ::write(STDERR_FILENO, bytes_ + done, used_ - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) break;
      done += static_cast<size_t>(wrote);
    }
    used_ = 0;
  }

  char bytes_[512];
  size_t used_ = 0;
};

void WriteTwoDigits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10 % 10);
  at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

void WriteLine(std::initializer_list<std::string_view> pieces) {
  StackLine line;
  for (const std::string_view piece : pieces) line.append(piece);
  line.append("\n");
}

// The local time, as the log's own lines tell it: TZ was read at the start,
// and the conversion needs no memory now.
void WriteErrorLine(std::initializer_list<std::string_view> pieces) {
  char stamp[] = "00:00:00: Error: ";
  const time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local) != nullptr) {
    WriteTwoDigits(stamp, local.tm_hour);
    WriteTwoDigits(stamp + 3, local.tm_min);
    WriteTwoDigits(stamp + 6, local.tm_sec);
  }
  StackLine line;
  line.append({stamp, sizeof stamp - 1});
  for (const std::string_view piece : pieces) line.append(piece);
  // The log takes a line end that ends the text for the line's own.
  if (!line.endsLine()) line.append("\n");
}

}  // namespace varnolt::app
