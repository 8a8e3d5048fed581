#include "parse_in_parts.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "ascii_case.h"
#include "base/run_parts.h"
#include "clear_tags.h"
#include "element_access.h"
#include "parse_loop.h"
#include "part_link.h"
#include "scanner.h"
#include "tree_builder.h"
#include "xml/errors.h"
#include "xml/parser.h"

namespace varnolt::xml {

namespace {

bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// A bound of what the parse of the whole text holds at once, from what the
// parts took. Its records are those of the parts and of the link, asked for
// in the same sizes, and it takes pages for them as if the text gave them
// no room: pages that double from 8 KiB up to 4 MiB, each at least half
// used when the next is taken, so at most four times what they hold and
// the first page, and a header of 16 bytes to each page of at least 2 KiB.
// Its staging stacks hold at most the entries that the parts held at their
// most, the elements open at a part's start being staged by the parts
// before it; each of the five counts at most three times its entries while
// it moves them, and two steps of 64 KiB and 256 bytes beyond.
size_t SingleParseBound(size_t text, size_t requested, size_t partsHeld) {
  constexpr size_t kFirstPage = size_t{8} << 10;
  constexpr size_t kStackSlack = 5 * ((size_t{128} << 10) + 256);
  const size_t pages = 4 * requested + requested / 64 + kFirstPage;
  return text + pages + 3 * partsHeld + kStackSlack;
}

// One part's parse. The first part's builder holds the text and the
// document; each later one is made on the thread that reads its part.
struct PartRun {
  std::unique_ptr<XmlTreeBuilder> builder;
  bool stood = false;
};

bool ReadPart(XmlTreeBuilder& tree, char* text, size_t from, size_t to, bool last, bool first,
              const CharLengthTable& charLengths) {
  XmlScanner scanner(text, to, charLengths);
  scanner.endsAtSplit = !last;
  if (first) {
    parseElementBody(tree, scanner);
  } else {
    scanner.position = from + 1;
    parsePartFromStartTag(tree, scanner);
  }
  if (scanner.error != XmlError::NoError || scanner.position != to) return false;
  return last || scanner.reachedSplit;
}

}  // namespace

bool isSplitCandidate(const char* text, size_t size, size_t at, const CharLengthTable& charLengths) {
  if (at == 0 || at + 1 >= size || text[at] != '<' || !IsAsciiLetter(static_cast<unsigned char>(text[at + 1])))
    return false;
  for (const XmlClearTagKind& kind : xmlClearTagKinds) {
    if (StartsWithIgnoringCase(text + at, kind.opening, static_cast<size_t>(kind.openingLength))) return false;
  }
  int8_t longest = 1;
  for (int8_t length : charLengths.lengths) longest = std::max(longest, length);
  for (size_t back = 1; back < static_cast<size_t>(longest) && back <= at; ++back) {
    if (static_cast<size_t>(charLengths.lengths[static_cast<unsigned char>(text[at - back])]) > back) return false;
  }
  return true;
}

std::vector<size_t> chooseSplitPoints(const char* text, size_t size, size_t parts, const CharLengthTable& charLengths) {
  std::vector<size_t> splits;
  size_t from = 1;
  for (size_t part = 1; part < parts; ++part) {
    size_t at = std::max(from, size / parts * part);
    for (;;) {
      const void* next = at < size ? std::memchr(text + at, '<', size - at) : nullptr;
      if (next == nullptr) return splits;
      at = static_cast<size_t>(static_cast<const char*>(next) - text);
      if (isSplitCandidate(text, size, at, charLengths)) break;
      ++at;
    }
    splits.push_back(at);
    from = at + 1;
  }
  return splits;
}

// The link's room may be a share of the text, or this much of a small one.
constexpr size_t kHeldPerLinkByte = 64;
constexpr size_t kLeastLinkRoom = size_t{64} << 10;
// A part may nest these many elements deep, and close as many that it did
// not open, and one more for so many bytes of its text: one that goes
// further stands in a deep nesting, whose open elements and closes it would
// keep for the link, and which the parse of the whole holds in less; it
// stops there, so that such a text costs little more than its parse.
constexpr size_t kLeastNesting = 256;
constexpr size_t kPartBytesPerNesting = 4096;

XmlPartsParse parseXmlBufferInParts(InputBuffer buffer, size_t start, const CharLengthTable& charLengths,
                                    size_t memoryLimit, const std::vector<size_t>& splits, size_t threads) {
  const size_t held = buffer.size() + 1;
  const size_t size = buffer.size() - start;
  const size_t count = splits.size() + 1;
  // The parts share the room that the text leaves under the limit, which
  // they so keep to all together.
  if (held > memoryLimit) return {};
  const size_t share = (memoryLimit - held) / count;
  char* text = buffer.data() + start;
  // Each part but the last ends at a terminator where the next begins.
  for (size_t at : splits) text[at] = 0;
  std::vector<PartRun> runs(count);
  try {
    runs[0].builder = std::make_unique<XmlTreeBuilder>(std::move(buffer), start, held + share, true,
                                                       XmlTextUse::GiveOver);
  } catch (const XmlTooLarge&) {
    return {};
  }
  XmlTreeBuilder& first = *runs[0].builder;
  RunParts(count, threads, [&](size_t index, size_t) {
    const size_t from = index == 0 ? 0 : splits[index - 1];
    const bool last = index + 1 == count;
    const size_t to = last ? size : splits[index];
    PartRun& run = runs[index];
    try {
      if (index != 0) run.builder = std::make_unique<XmlTreeBuilder>(first, from, share);
      run.builder->limitPartNesting(kLeastNesting + (to - from) / kPartBytesPerNesting);
      run.stood = ReadPart(*run.builder, text, from, to, last, index == 0, charLengths);
    } catch (const XmlTooLarge&) {
      run.stood = false;
    } catch (const std::bad_alloc&) {
      run.stood = false;
    }
  });
  std::vector<const XmlTreeBuilder*> parts;
  size_t names = 0;
  for (const PartRun& run : runs) {
    if (!run.stood || !run.builder->decodesInPlace() || run.builder->arena().hasDetachedValues()) return {};
    names += run.builder->sharedElementNames();
    parts.push_back(run.builder.get());
  }
  // Names that the parts shared, the parse of the whole shares too, while
  // its table is less than half full: beyond, it copies them as it meets them.
  if (names >= XmlSharedNames::kSlots / 2) return {};
  // Elements open where the parts meet take room of their own to link, on
  // top of the tree: where many are, as in a deep nesting, the parse of the
  // whole holds less at its peak, and its time is little beside the file's.
  if (LinkRoomBytes(parts) > std::max(kLeastLinkRoom, held / kHeldPerLinkByte)) return {};
  XmlElementData* root;
  try {
    root = LinkParts(parts, first.budget());
  } catch (const XmlTooLarge&) {
    return {};
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (root == nullptr) return {};
  // Each part's peak counts its pages, its stacks and the end tags it kept,
  // the first part's the text and the link's room as well.
  size_t requested = 0;
  size_t partsHeld = 0;
  for (const PartRun& run : runs) {
    requested += run.builder->arena().requestedBytes();
    partsHeld += run.builder->peakHeld();
  }
  if (SingleParseBound(held, requested, partsHeld - held) > memoryLimit) return {};
  // The text that each part passed and does not hold, the link's records
  // made, is dead.
  for (size_t i = 0; i < count; ++i) runs[i].builder->finishPart(i + 1 < count ? splits[i] : size);
  for (size_t i = 1; i < count; ++i) first.arena().takePagesOf(runs[i].builder->arena());
  return {true, DocumentOf(first.handOut(root))};
}

}  // namespace varnolt::xml
