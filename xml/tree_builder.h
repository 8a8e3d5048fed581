#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "xml/arena.h"
#include "xml/clear_tags.h"
#include "xml/element.h"
#include "xml/element_data.h"
#include "xml/scanner.h"
#include "xml/text_edits.h"

// Below this, staging buffers come from the heap: mapping costs system
// calls, and small buffers hold too little to matter.
inline constexpr size_t kMappedStagingBytes = 256 * 1024;
// Given back at a time at least, so that a system call comes only after
// thousands of entries.
inline constexpr size_t kReleasedStagingBytes = 64 * 1024;

void* allocateStagingBytes(size_t bytes);  // throws std::bad_alloc
void releaseStagingBytes(void* buffer, size_t bytes) noexcept;
// Gives the whole pages of a mapped buffer from `keep` bytes up to `used`
// bytes back to the system; true when they went.
bool releaseStagingTail(void* buffer, size_t keep, size_t used) noexcept;

// Memory of the staging stacks. Large buffers are mapped from the system
// directly, so that the part a stack no longer uses can leave the process.
template <typename T>
struct XmlStagingAllocator {
  using value_type = T;
  XmlStagingAllocator() = default;
  template <typename U>
  XmlStagingAllocator(const XmlStagingAllocator<U>&) noexcept {}
  T* allocate(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(allocateStagingBytes(count * sizeof(T)));
  }
  void deallocate(T* buffer, size_t count) noexcept { releaseStagingBytes(buffer, count * sizeof(T)); }
  template <typename U>
  bool operator==(const XmlStagingAllocator<U>&) const noexcept { return true; }
  template <typename U>
  bool operator!=(const XmlStagingAllocator<U>&) const noexcept { return false; }
};

// A stack of plain entries whose memory follows its size down: when deep
// elements close one after the other, what they staged moves to their
// arrays in the arena, and without giving it back the process would hold
// both at once.
template <typename T>
class XmlStagingStack {
 public:
  void push_back(const T& entry) { entries_.push_back(entry); }
  size_t size() const { return entries_.size(); }
  const T* data() const { return entries_.data(); }
  void truncate(size_t size) {
    // The stack only shrinks here, so its largest size since the last
    // release is seen here too.
    if (entries_.size() > used_) used_ = entries_.size();
    entries_.resize(size);
    if (entries_.capacity() * sizeof(T) >= kMappedStagingBytes &&
        (used_ - size) * sizeof(T) >= kReleasedStagingBytes &&
        releaseStagingTail(entries_.data(), size * sizeof(T), used_ * sizeof(T)))
      used_ = size;
  }

 private:
  std::vector<T, XmlStagingAllocator<T>> entries_;
  size_t used_ = 0;
};

// Builds one document while it is parsed, out of the text it holds: texts,
// values and attribute names stay where they stand in the text, ended by a
// zero byte written after them and decoded where they stand. The children,
// texts, clear sections and attributes of the open elements wait on stacks
// shared by the whole parse, each open element owning the top of each stack
// since it opened; an element gets arrays of exactly its own size when it
// closes. Adding an entry so costs the same however many an element has, and
// no element keeps spare room. The open elements need no stack of their own:
// each is linked to its parent, and while it is open its count fields, which
// stay unused until it closes, hold where its entries begin on the staging
// stacks.
class XmlTreeBuilder {
 public:
  // Opens the nameless root of a document read from `buffer`, whose text
  // begins `start` bytes in and is zero-terminated. The document keeps the
  // buffer.
  XmlTreeBuilder(std::unique_ptr<char[]> buffer, size_t start);
  XmlTreeBuilder(const XmlTreeBuilder&) = delete;
  XmlTreeBuilder& operator=(const XmlTreeBuilder&) = delete;
  // A document never handed out goes whole with its arena: nothing outside
  // the builder refers to it.
  ~XmlTreeBuilder();

  XmlArena& arena() { return *arena_; }
  const char* text() const { return text_; }
  XmlElementData* innermost() const { return innermost_; }
  bool rootIsInnermost() const { return innermost_ == root_; }

  // A zero-terminated element name in the arena. A document repeats a few
  // names over and over, so each of them is stored once and shared by its
  // elements; names are never changed after the parse.
  char* name(const char* start, size_t length) { return share(names_, start, length); }
  // The span of the text as a string of the document, decoded when it may
  // hold a reference; nullptr, with code 14 in the scanner, when one is bad.
  // A span that ends at a byte still to be read is ended once the next token
  // is read (writeDeferredTerminator).
  char* string(XmlScanner& scanner, size_t start, size_t length, bool decode);
  void writeDeferredTerminator() {
    if (deferredTerminator_ == kNoDeferredTerminator) return;
    terminate(deferredTerminator_);
    deferredTerminator_ = kNoDeferredTerminator;
  }
  // From here on, decoded strings are copied into the arena: the text
  // before the edits could no longer be told from the edited one.
  void stopDecodingInPlace() { decodesInPlace_ = false; }
  const std::vector<XmlTextEdit>& edits() const { return edits_; }

  // Adds a child named `name` (a string of the arena) to the innermost open
  // element and opens it.
  void appendChild(char* name, bool declaration);
  void appendAttribute(char* name, char* value) { attributes_.push_back({name, value}); }
  void appendText(char* text) { texts_.push_back(text); }
  void appendClearSection(char* content, const XmlClearTagKind& kind) {
    clears_.push_back({content, kind.opening, kind.closing});
  }
  // Closes the innermost open element, giving it exactly sized arrays.
  void closeInnermost();
  // Closes every element still open, innermost first, and hands out the root.
  XmlElement finish();

 private:
  static constexpr size_t kNoDeferredTerminator = SIZE_MAX;

  // Moves the entries staged since `base` to `into`, sets their count and
  // gives the end of what was written.
  template <typename Entry>
  char* settle(XmlStagingStack<Entry>& staged, int32_t& base, char* into);
  // Writes the zero byte that ends a string at the offset, keeping what a
  // line break there counted for.
  void terminate(size_t at);

  // Open addressing; once half full, further names are copied unshared,
  // which bounds the table for documents of endless distinct names.
  struct SharedNames {
    static constexpr size_t kSlots = 512;
    struct Entry {
      char* text;
      size_t length;
    };
    Entry slots[kSlots] = {};
    size_t count = 0;
  };
  char* share(SharedNames& table, const char* start, size_t length);

  XmlArena* arena_;
  char* text_;
  XmlElementData* root_;
  XmlElementData* innermost_;
  SharedNames names_;
  std::vector<XmlTextEdit> edits_;
  size_t deferredTerminator_ = kNoDeferredTerminator;
  bool decodesInPlace_ = true;
  XmlStagingStack<XmlElementData*> children_;
  XmlStagingStack<char*> texts_;
  XmlStagingStack<XmlClearSection> clears_;
  XmlStagingStack<XmlNameValue> attributes_;
};
