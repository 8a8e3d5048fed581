/*
 * Copies bytes to a buffer with control characters turned into visible caret and "M-" forms, while
 * tabs, line feeds and CR LF pairs pass unchanged. A carriage return or a UTF-8 lead 0xC2 is held
 * until the next byte decides its form. That state outlasts a call of show(), so text may be split
 * anywhere, and end() must follow the last piece.
 */
#include "terminal_view.h"

namespace varnolt::report {

namespace {

bool IsC0OrDel(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }
bool IsC1(unsigned char byte) { return byte >= 0x80 && byte < 0xa0; }

// ^@ for 0x00, ^[ for 0x1B, ^? for 0x7F: the caret and the byte with its
// 0x40 bit turned over.
char* WriteCaretForm(unsigned char byte, char* out) {
  *out++ = '^';
  *out++ = static_cast<char>(byte ^ 0x40);
  return out;
}

// M-^[ for 0x9B: the form of the control 0x80 below it, behind "M-".
char* WriteMetaForm(unsigned char byte, char* out) {
  *out++ = 'M';
  *out++ = '-';
  return WriteCaretForm(static_cast<unsigned char>(byte - 0x80), out);
}

// The continuation bytes that a UTF-8 lead byte announces; 0 for a byte
// that leads nothing.
int ContinuationsAfter(unsigned char lead) {
  if (lead >= 0xc0 && lead < 0xe0) return 1;
  if (lead >= 0xe0 && lead < 0xf0) return 2;
  if (lead >= 0xf0 && lead < 0xf8) return 3;
  return 0;
}

}  // namespace

// One byte gives at most four, and one held from an earlier call adds up to two, so `out` needs
// room for 4 * bytes.size() + 2.
char* TerminalView::show(std::string_view bytes, char* out) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const Held held = held_;
    // Cleared first, because showByte may hold this byte in turn: CR CR LF gives ^M, then a plain
    // CR LF.
    held_ = Held::Nothing;
    if (held == Held::CarriageReturn) {
      if (byte == '\n') {
        *out++ = '\r';
      } else {
        out = WriteCaretForm('\r', out);
      }
    } else if (held == Held::C1Lead) {
      if (IsC1(byte)) {
        out = WriteMetaForm(byte, out);
        // The pair is used up: C2 9B has become M-^[.
        continue;
      }
      *out++ = static_cast<char>(0xc2);
      continuations_ = 1;
    }
    out = showByte(byte, out);
  }
  return out;
}

char* TerminalView::end(char* out) {
  const Held held = held_;
  held_ = Held::Nothing;
  continuations_ = 0;
  if (held == Held::CarriageReturn) return WriteCaretForm('\r', out);
  if (held == Held::C1Lead) *out++ = static_cast<char>(0xc2);
  return out;
}

char* TerminalView::showByte(unsigned char byte, char* out) {
  if (byte >= 0x80) {
    if (encoding_ == TextEncoding::Utf8) return showUtf8High(byte, out);
    if (IsC1(byte)) return WriteMetaForm(byte, out);
    *out++ = static_cast<char>(byte);
    return out;
  }
  // An ASCII byte ends an unfinished sequence, so a later 0x9B counts as a control again.
  continuations_ = 0;
  if (byte == '\r') {
    held_ = Held::CarriageReturn;
    return out;
  }
  if (IsC0OrDel(byte) && byte != '\t' && byte != '\n') return WriteCaretForm(byte, out);
  *out++ = static_cast<char>(byte);
  return out;
}

char* TerminalView::showUtf8High(unsigned char byte, char* out) {
  if (byte < 0xc0) {
    // Inside a character, 0x80 to 0x9F are ordinary bytes, as in E2 80 94.
    if (continuations_ > 0) {
      --continuations_;
    } else if (IsC1(byte)) {
      return WriteMetaForm(byte, out);
    }
    *out++ = static_cast<char>(byte);
    return out;
  }
  // Only this lead can begin an encoded C1 control, U+0080 to U+009F.
  if (byte == 0xc2) {
    held_ = Held::C1Lead;
    continuations_ = 0;
    return out;
  }
  continuations_ = ContinuationsAfter(byte);
  *out++ = static_cast<char>(byte);
  return out;
}

}  // namespace varnolt::report
