#pragma once

#include <cstddef>
#include <string_view>

#include "report/text_encoding.h"

namespace varnolt::report {

// What a terminal is shown of the report. A control character in a task's
// name or notes would act on the terminal instead of being seen: set its
// title, clear the screen, move the cursor back over what was written. So
// each is shown the way `cat -v` shows it: ^@ to ^_ for the C0 controls
// (ESC as ^[, BEL as ^G, a carriage return as ^M), ^? for DEL, and M-^@ to
// M-^_ for the C1 controls 0x80 to 0x9F, which some terminals obey as ESC
// sequences (0x9B as CSI). Tab and line feed go as they are, and so does a
// carriage return right before a line feed, the line end of the CSV: it
// hides nothing.
//
// In UTF-8 the C1 controls are U+0080 to U+009F (0xC2 0x80 to 0xC2 0x9F);
// a byte 0x80 to 0x9F that continues no sequence is shown in the same form,
// as a terminal that reads bytes one by one would take it for a control.
// Every other byte, invalid sequences included, goes as it is. In
// Windows-1252 the bytes 0x80 to 0x9F are printable characters (the euro
// sign, curly quotes, dashes), but a terminal reads them in its own
// encoding, where no common one shows them as such: in an 8-bit one they
// are the C1 controls, and in UTF-8 "Â›" (0xC2 0x9B) is CSI. They are all
// shown in the M- form.
//
// The bytes come in blocks: a carriage return or a 0xC2 at the end of one
// is held back until the next byte says what it is, or until end().
class TerminalView {
 public:
  explicit TerminalView(TextEncoding encoding) : encoding_(encoding) {}

  // The room that show() may need for `count` bytes, with what end() may
  // write after them: at most four for a byte, and two for one held back
  // before.
  static constexpr size_t RoomFor(size_t count) { return 4 * count + 2; }

  // Writes the shown form of `bytes`, which follow those given before, from
  // `out` on, and returns its end.
  char* show(std::string_view bytes, char* out);
  // Writes what is still held back, as nothing follows it, and returns its
  // end.
  char* end(char* out);

 private:
  enum class Held { Nothing, CarriageReturn, C1Lead };

  char* showByte(unsigned char byte, char* out);
  char* showUtf8High(unsigned char byte, char* out);

  TextEncoding encoding_;
  Held held_ = Held::Nothing;
  // The continuation bytes still to come of the UTF-8 sequence begun.
  int continuations_ = 0;
};

}  // namespace varnolt::report
