#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "arena.h"
#include "clear_tags.h"
#include "element_data.h"
#include "memory_budget.h"
#include "scanner.h"
#include "shared_names.h"
#include "short_bytes.h"
#include "staging_stack.h"
#include "text_edits.h"
#include "xml/element.h"
#include "xml/input_buffer.h"
#include "xml/parser.h"

namespace varnolt::xml {

// An element whose end is still to come: what its record will need.
struct XmlOpenElement {
  char* name;  // nullptr for the nameless root
  // Where the element's entries begin on each staging stack.
  int32_t childBase;
  int32_t textBase;
  int32_t clearBase;
  int32_t attributeBase;
  bool declaration;
};

// The entries staged on the stacks of children, texts and clear sections.
struct XmlStagedSizes {
  size_t children;
  size_t texts;
  size_t clears;
};

// An end tag met by a part of a text parsed in parts, beyond the first,
// that closes an element opened before the part: where the copy of its
// name begins in the part's list of such names, and what the part had
// staged for the elements around it until then.
struct XmlOuterClose {
  size_t name;
  XmlStagedSizes staged;
};

// Builds one document while it is parsed, out of the text it holds: texts,
// values and attribute names stay where they stand in the text, ended by a
// zero byte written after them and decoded where they stand; or, where the
// text need not stay as it was read, they are moved to its front, and the
// records take the text behind them that the parse has passed. The children,
// texts, clear sections and attributes of the open elements wait on stacks
// shared by the whole parse, each open element owning the top of each stack
// since it opened. An element's record is made when it closes, with arrays
// of exactly its own size right after it. Adding an entry so costs the same
// however many an element has, and no element keeps spare room.
class XmlTreeBuilder {
 public:
  // Opens the nameless root of a document read from `buffer`, whose text
  // begins `start` bytes in and is zero-terminated. The document keeps the
  // buffer. Its records keep their attributes as offsets into the text
  // where the text is short enough, unless told to keep pointers. The
  // buffer's bytes, the document's pages and the staging stacks together
  // hold at most `memoryLimit` bytes: whatever would take more throws
  // XmlTooLarge. The text's bytes are used as `use` allows.
  XmlTreeBuilder(InputBuffer buffer, size_t start, size_t memoryLimit, bool attributesAsOffsets = true,
                 XmlTextUse use = XmlTextUse::KeepInPlace);
  // The builder of a later part of the same text, parsed beside the first
  // from `partStart` on, a "<" that opens a start tag inside elements the
  // part does not know: they stand as one nameless base, which never
  // closes. The part's records go to an arena of its own that serves the
  // document of `first`, and its strings to the front of its own stretch of
  // the text. Its pages and staging stacks hold at most `memoryLimit`.
  XmlTreeBuilder(XmlTreeBuilder& first, size_t partStart, size_t memoryLimit);
  XmlTreeBuilder(const XmlTreeBuilder&) = delete;
  XmlTreeBuilder& operator=(const XmlTreeBuilder&) = delete;
  // A document never handed out goes whole with its arena: nothing outside
  // the builder refers to it.
  ~XmlTreeBuilder();

  const XmlOpenElement& innermost() const { return open_.data()[open_.size() - 1]; }
  bool rootIsInnermost() const { return open_.size() == 1; }
  // Whether the innermost element is the base of a later part.
  bool innermostIsPartBase() const { return partBase_ && open_.size() == 1; }

  // A zero-terminated element name in the arena. A document repeats a few
  // names over and over, so each of them is stored once and shared by its
  // elements; names are never changed after the parse.
  char* name(const char* start, size_t length) {
    return ShareName(names_, SharedNameSlot(start, length), start, length, *arena_, XmlNameStore::Arena);
  }
  // An attribute's name as a string of the document. Moved to the front of
  // the text, each is stored once and shared too, as element names are.
  char* attributeName(const XmlScanner& scanner, size_t start, size_t length) {
    return reusesText_ ? sharedAttributeName(text_ + start, length) : plainString(scanner, start, length);
  }
  // The span of the text as a string of the document, decoded when it may
  // hold a reference; nullptr, with code 14 in the scanner, when one is bad.
  // A span that ends at a byte still to be read is ended once the next token
  // is read (writeDeferredTerminator).
  char* string(XmlScanner& scanner, size_t start, size_t length, bool decode) {
    return decode ? decodedString(scanner, start, length, 0) : plainString(scanner, start, length);
  }
  // string with decoding, where the first `plainBytes` bytes are known to
  // be whole characters without a reference.
  char* decodedString(XmlScanner& scanner, size_t start, size_t length, size_t plainBytes);
  void writeDeferredTerminator() {
    if (deferredTerminator_ == kNoDeferredTerminator) return;
    terminate(deferredTerminator_);
    deferredTerminator_ = kNoDeferredTerminator;
  }
  // From here on, decoded strings are copied into the arena: the text
  // before the edits could no longer be told from the edited one.
  void stopDecodingInPlace() { decodesInPlace_ = false; }
  const std::vector<XmlTextEdit>& edits() const { return edits_; }

  // Opens a child named `name` (a string of the arena) in the innermost open
  // element.
  void appendChild(char* name, bool declaration);
  void appendAttribute(char* name, char* value) { attributes_.push_back({name, value}); }
  void appendText(char* text) { texts_.push_back(text); }
  void appendClearSection(char* content, const XmlClearTagKind& kind) {
    clears_.push_back({content, kind.opening, kind.closing});
  }
  // The text before `position` has been read and is read no more: records
  // may take what strings do not, and a long enough stretch of it that
  // neither needs goes back to the system.
  void passText(size_t position) {
    if (!reusesText_) return;
    arena_->raiseTextRoomLimit(text_ + position);
    if (position >= nextRelease_) releasePassedText(position);
  }
  // Closes the innermost open element: its record, with its arrays, goes to
  // the children of the element around it, or becomes the document.
  void closeInnermost();
  // Closes every element still open, innermost first, and hands out the root.
  XmlElement finish();

  // For a text parsed in parts. An end tag of the name that starts at
  // `name` closes the base of this part: it is kept, with the name and the
  // byte after it, for the link of the parts.
  void recordOuterClose(const char* name, size_t length);
  // A part that nests deeper than `most` elements, or closes more than
  // `most` elements opened before it, throws XmlTooLarge.
  void limitPartNesting(size_t most) { mostNesting_ = most; }
  const std::vector<XmlOuterClose>& outerCloses() const { return outerCloses_; }
  const char* outerCloseName(const XmlOuterClose& close) const { return closeNames_.data() + close.name; }
  // What the part left staged and open when it reached its end.
  XmlStagedSizes stagedSizes() const { return {children_.size(), texts_.size(), clears_.size()}; }
  const XmlOpenElement* openElements() const { return open_.data(); }
  size_t openCount() const { return open_.size(); }
  XmlElementData* const* stagedChildren() const { return children_.data(); }
  char* const* stagedTexts() const { return texts_.data(); }
  const XmlClearSection* stagedClears() const { return clears_.data(); }
  const XmlNameValue* stagedAttributes() const { return attributes_.data(); }
  size_t stagedAttributeCount() const { return attributes_.size(); }
  XmlArena& arena() const { return *arena_; }
  size_t peakHeld() const { return budget_.peak(); }
  XmlMemoryBudget& budget() { return budget_; }
  size_t sharedElementNames() const { return names_.count; }
  bool decodesInPlace() const { return decodesInPlace_; }
  // The part read up to `end`: the text it passed and does not hold goes
  // back to the system.
  void finishPart(size_t end);
  // Hands out the document whose root record the link of the parts made.
  XmlElement handOut(XmlElementData* root);

 private:
  static constexpr size_t kNoDeferredTerminator = SIZE_MAX;

  // Moves the entries staged since `base` to `into` and gives the end of
  // what was written.
  template <typename Entry>
  char* settle(XmlStagingStack<Entry>& staged, int32_t base, char* into);
  // Writes the zero byte that ends a string at the offset, keeping what a
  // line break there counted for.
  void terminate(size_t at);
  // The span as it stands, ended now or once the next token is read; or
  // moved to the front of the text.
  char* plainString(const XmlScanner& scanner, size_t start, size_t length);
  void releasePassedText(size_t position);

  // The elements of a document mostly name their attributes in the same
  // order, so the name last found at each place of a start tag is looked
  // at first.
  struct RecentName {
    char* text = nullptr;
    size_t length = 0;
  };
  static constexpr size_t kRecentNames = 8;
  // In line: most attributes repeat the name last found at their place.
  char* sharedAttributeName(const char* start, size_t length) {
    const size_t place = attributes_.size() - static_cast<size_t>(innermost().attributeBase);
    RecentName& recent = recentAttributeNames_[place % kRecentNames];
    if (recent.length == length && recent.text != nullptr && SameShortBytes(recent.text, start, length)) {
      return recent.text;
    }
    return rememberAttributeName(recent, start, length);
  }
  // The name of a new kind at its place, out of line.
  [[gnu::noinline]] char* rememberAttributeName(RecentName& recent, const char* start, size_t length);

  XmlMemoryBudget budget_;
  XmlArena* arena_;
  char* text_;
  XmlElementData* document_ = nullptr;  // the root's record once it closed
  bool handedOut_ = false;
  XmlSharedNames names_;
  XmlSharedNames attributeNames_;
  RecentName recentAttributeNames_[kRecentNames];
  bool reusesText_;
  size_t nextRelease_ = 0;  // where the text passed is next looked at for memory to give back
  std::vector<XmlTextEdit> edits_;
  size_t deferredTerminator_ = kNoDeferredTerminator;
  bool decodesInPlace_ = true;
  XmlStagingStack<XmlOpenElement> open_{budget_};
  XmlStagingStack<XmlElementData*> children_{budget_};
  XmlStagingStack<char*> texts_{budget_};
  XmlStagingStack<XmlClearSection> clears_{budget_};
  XmlStagingStack<XmlNameValue> attributes_{budget_};
  bool partBase_ = false;
  std::vector<XmlOuterClose> outerCloses_;
  std::vector<char> closeNames_;
  size_t mostNesting_ = SIZE_MAX;
};

}  // namespace varnolt::xml
