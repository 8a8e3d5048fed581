#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "memory_budget.h"
#include "short_bytes.h"
#include "xml/input_buffer.h"

namespace varnolt::xml {

// The memory of one parsed document. Element records, their arrays and their
// names come from a few large pages instead of one allocation each; texts and
// values stay in the parsed text, which the arena holds. All of it goes
// together when the last handle to any element of the document goes, so a
// sub-tree that a handle keeps also keeps its memory after the document
// handle is gone.
//
// A parse that moves its strings to the front of the text (useTextAsRoom)
// gives the arena the text it has passed as room as well: records go there
// before any page is taken, so that the document and the text share their
// memory, and what neither needs is given back.
class XmlArena {
 public:
  XmlArena() = default;
  XmlArena(const XmlArena&) = delete;
  XmlArena& operator=(const XmlArena&) = delete;
  ~XmlArena();

  // Room for records, pointers and arrays of them. Throws XmlTooLarge or
  // std::bad_alloc.
  void* allocateAligned(size_t bytes) {
    requested_ += bytes + (kAlignment - 1);
    const uintptr_t inText = (textCursor_ + (kAlignment - 1)) & ~uintptr_t{kAlignment - 1};
    if (inText < textLimit_ && textLimit_ - inText >= bytes) {
      textCursor_ = inText + bytes;
      return reinterpret_cast<void*>(inText);
    }
    const uintptr_t aligned = (cursor_ + (kAlignment - 1)) & ~uintptr_t{kAlignment - 1};
    if (aligned <= limit_ && limit_ - aligned >= bytes) {
      cursor_ = aligned + bytes;
      return reinterpret_cast<void*>(aligned);
    }
    return allocateFromNewPage(bytes);
  }

  // Room for a string, which needs no alignment. Throws XmlTooLarge or
  // std::bad_alloc.
  char* allocateText(size_t bytes) {
    requested_ += bytes;
    if (limit_ - cursor_ >= bytes) {
      char* text = reinterpret_cast<char*>(cursor_);
      cursor_ += bytes;
      return text;
    }
    return static_cast<char*>(allocateFromNewPage(bytes));
  }

  // The parsed text, whose bytes the document's strings are, and the form
  // in which the records keep their attributes: as offsets into the text
  // where they fit, which takes a text of less than kOffsetRange bytes.
  void holdText(InputBuffer text, bool attributesAsOffsets);
  static constexpr size_t kOffsetRange = size_t{1} << 31;
  // Where the offsets of attributes count from; nullptr when the records
  // keep pointers.
  char* offsetBase() const { return offsetBase_; }
  size_t textSize() const { return owner_->text_.size(); }
  const char* textEnd() const { return owner_->text_.data() + owner_->text_.size(); }
  // A value that stands outside the text, for records that keep offsets,
  // and its number among them. Throws XmlTooLarge or std::bad_alloc. Out of
  // line: few values need it, and in line it would cost the code that makes
  // records the guard of a local whose address is taken.
  [[gnu::noinline]] uint32_t detachValue(char* value);
  char* detachedValue(uint32_t number) const { return detached_[number]; }
  bool hasDetachedValues() const { return !detached_.empty(); }

  // A parse in parts builds each part's records in an arena of its own,
  // which serves the document of `owner`: the one arena that holds the
  // text, counts the handles and is named in front of the names. Once the
  // parts are linked, the owner takes their pages over.
  void serveDocumentOf(XmlArena& owner) {
    owner_ = &owner;
    offsetBase_ = owner.offsetBase_;
  }
  XmlArena& owner() const { return *owner_; }
  void takePagesOf(XmlArena& part);
  // The bytes asked for so far, alignment included, wherever they went: a
  // bound of what the same records take in pages of any one arena.
  size_t requestedBytes() const { return requested_; }

  // While the document is built, the pages it takes and its list of
  // detached values are counted in `budget`; nullptr counts nothing.
  void countPagesIn(XmlMemoryBudget* budget) { budget_ = budget; }

  // From here on strings are moved to the front of the text, from `start`
  // on, and records may follow them up to the limit that the parse raises.
  void useTextAsRoom(char* start) { textCursor_ = textLimit_ = reinterpret_cast<uintptr_t>(start); }
  // The text before `limit` has been read and is read no more.
  void raiseTextRoomLimit(const char* limit) {
    textLimit_ = std::max(textLimit_, reinterpret_cast<uintptr_t>(limit));
  }
  // The string of `length` bytes at `from`, moved to the front of the text
  // and zero-terminated. It always fits: the front stays at least a byte
  // behind every string still to be read, as each string read is followed
  // by at least one byte more than what its move takes, its end mark.
  char* moveStringToFront(const char* from, size_t length) {
    char* to = reinterpret_cast<char*>(textCursor_);
    // Most strings are a few bytes long, which loads and stores of fixed
    // sizes move sooner than a call.
    MoveBytesForward(to, from, length);
    to[length] = 0;
    textCursor_ += length + 1;
    return to;
  }
  // Where the next string moved to the front begins, for one written there
  // in place of moveStringToFront, and its end, which ends it and keeps it.
  char* textFront() const { return reinterpret_cast<char*>(textCursor_); }
  char* keepStringAtFront(char* end) {
    char* string = reinterpret_cast<char*>(textCursor_);
    *end = 0;
    textCursor_ = reinterpret_cast<uintptr_t>(end) + 1;
    return string;
  }
  // Gives back the memory of the text that lies between what the document
  // holds there and `end`, but for `spare` bytes kept as room for records.
  void releasePassedText(const char* end, size_t spare);

  void handleCreated() { ++handles_; }
  // True when the last handle to a record of the arena is gone: nothing
  // outside can reach the document then, and its owner deletes the arena.
  bool handleReleased() { return --handles_ == 0; }

 private:
  // What the records and arrays need: they hold pointers and 32-bit numbers
  // only. The alignment of any type would leave a gap after most of them.
  static constexpr uintptr_t kAlignment = alignof(void*);
  static constexpr size_t kShortString = 32;
  // Small documents stay small; the page size doubles up to a size at which
  // the count of pages stays low even for a document of hundreds of megabytes.
  static constexpr size_t kFirstPageSize = 8 * 1024;
  static constexpr size_t kLargestPageSize = 4 * 1024 * 1024;
  struct Page;
  void* allocateFromNewPage(size_t bytes);

  InputBuffer text_;
  XmlArena* owner_ = this;
  size_t requested_ = 0;
  char* offsetBase_ = nullptr;
  std::vector<char*> detached_;
  XmlMemoryBudget* budget_ = nullptr;
  Page* pages_ = nullptr;
  uintptr_t cursor_ = 0;
  uintptr_t limit_ = 0;
  size_t nextPageSize_ = kFirstPageSize;
  int64_t handles_ = 0;
  // The front of the text that the document holds, and how far it may grow;
  // both 0 while the strings stay where they stand.
  uintptr_t textCursor_ = 0;
  uintptr_t textLimit_ = 0;
};

}  // namespace varnolt::xml
