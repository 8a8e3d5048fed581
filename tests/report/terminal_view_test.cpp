// What a terminal is shown of the report's bytes: control characters made
// visible, every other byte as it is, however the bytes are cut in blocks.
#include "terminal_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnolt::report {

namespace {

struct Case {
  std::string bytes;
  std::string shown;
  TextEncoding encoding = TextEncoding::Utf8;
};

// NBSP, é, Û, the euro sign, a curly quote and an emoji.
const std::string kLetters = "\xc2\xa0\xc3\xa9\xc3\x9b\xe2\x82\xac\xe2\x80\x99\xf0\x9f\x98\x80";

const std::vector<Case> kCases = {
    {"ok\x1b]0;PWNED\x07\x1b[2J", "ok^[]0;PWNED^G^[[2J"},
    {std::string("a\0b\x01\x1f", 5), "a^@b^A^_"},
    {"a\x7f", "a^?"},
    {"a\tb\nc", "a\tb\nc"},
    // A carriage return hides what it goes back over, unless a line ends.
    {"done\rundone", "done^Mundone"},
    {"a\r", "a^M"},
    {"a\r\nb", "a\r\nb"},
    {"\r\r\n\r\r", "^M\r\n^M^M"},
    // The C1 controls in UTF-8, and a byte of their range outside a sequence.
    {"a\xc2\x9b" "2J\xc2\x80\xc2\x9f", "aM-^[2JM-^@M-^_"},
    {"\x9b\x80", "M-^[M-^@"},
    {"\xc2\xc2\x9b", "\xc2M-^["},
    {"\xc2", "\xc2"},
    {"\xc2" "A", "\xc2" "A"},
    // Letters whose sequences hold bytes of the C1 range after their lead.
    {kLetters, kLetters},
    // A sequence cut short continues nothing after it.
    {"\xe2\x1b\x9b", "\xe2^[M-^["},
    {"\xe2\x82" "a\x82", "\xe2\x82" "aM-^B"},
    {"\xc3\xa9\x9b", "\xc3\xa9M-^["},
    {"\xff\x9b\xa9", "\xffM-^[\xa9"},
    // In Windows-1252 every byte from 0x80 to 0x9F, whatever comes before it.
    {"\x80\x92\x9b\x9f", "M-^@M-^RM-^[M-^_", TextEncoding::Windows1252},
    {"\xc2\x9b\xe9\xe0\x9b", "\xc2M-^[\xe9\xe0M-^[", TextEncoding::Windows1252},
    {"\xc2\xa0\xff\x1b\r\n\r", "\xc2\xa0\xff^[\r\n^M", TextEncoding::Windows1252},
};

std::string Shown(TerminalView& view, std::string_view bytes, bool last) {
  std::string room(TerminalView::RoomFor(bytes.size()), '\0');
  char* end = view.show(bytes, room.data());
  if (last) end = view.end(end);
  room.resize(static_cast<size_t>(end - room.data()));
  return room;
}

TEST(TerminalView, ShowsControlsAndLeavesTheRest) {
  for (const Case& c : kCases) {
    TerminalView view(c.encoding);
    EXPECT_EQ(Shown(view, c.bytes, true), c.shown) << testing::PrintToString(c.bytes);
  }
}

// Two blocks cut anywhere show what one shows: a byte held back at the end
// of the first is shown by what the second begins with.
TEST(TerminalView, ShowsTheSameWhereverTheBlocksEnd) {
  for (const Case& c : kCases) {
    for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      TerminalView view(c.encoding);
      const std::string first = Shown(view, std::string_view(c.bytes).substr(0, cut), false);
      EXPECT_EQ(first + Shown(view, std::string_view(c.bytes).substr(cut), true), c.shown)
          << testing::PrintToString(c.bytes) << " cut at " << cut;
    }
  }
}

// The room asked for holds the longest forms: a control of the C1 range
// behind a carriage return held back from the block before.
TEST(TerminalView, StaysInsideTheRoomItAsksFor) {
  TerminalView view(TextEncoding::Windows1252);
  const std::string block(64, '\x9b');
  std::string room(TerminalView::RoomFor(block.size()), '\0');
  char held[TerminalView::RoomFor(1)];
  EXPECT_EQ(view.show("\r", held), held);
  const char* end = view.end(view.show(block, room.data()));
  EXPECT_LE(static_cast<size_t>(end - room.data()), room.size());
}

}  // namespace

}  // namespace varnolt::report
