#include "part_link.h"

#include <cstring>
#include <deque>

#include "scanner.h"

namespace varnolt::xml {

namespace {

// Entries that one part staged for an element, one after the other.
template <typename Entry>
struct EntryRun {
  const Entry* first;
  size_t count;
};

// An element open where parts meet: where its entries stand, part by part.
struct LinkedElement {
  char* name;
  bool declaration;
  std::vector<EntryRun<XmlElementData*>> children;
  std::vector<EntryRun<char*>> texts;
  std::vector<EntryRun<XmlClearSection>> clears;
  const XmlNameValue* attributes;
  size_t attributeCount;
};

template <typename Entry>
void AddRun(std::vector<EntryRun<Entry>>& runs, const Entry* entries, size_t from, size_t to) {
  if (to > from) runs.push_back({entries + from, to - from});
}

template <typename Entry>
size_t CountOf(const std::vector<EntryRun<Entry>>& runs) {
  size_t count = 0;
  for (const EntryRun<Entry>& run : runs) count += run.count;
  return count;
}

template <typename Entry>
Entry* CopyRuns(const std::vector<EntryRun<Entry>>& runs, Entry* into) {
  for (const EntryRun<Entry>& run : runs) {
    std::memcpy(static_cast<void*>(into), run.first, run.count * sizeof(Entry));
    into += run.count;
  }
  return into;
}

// The entries that a part staged between two sizes of its stacks.
void AddStaged(LinkedElement& element, const XmlTreeBuilder& part, const XmlStagedSizes& from,
               const XmlStagedSizes& to) {
  AddRun(element.children, part.stagedChildren(), from.children, to.children);
  AddRun(element.texts, part.stagedTexts(), from.texts, to.texts);
  AddRun(element.clears, part.stagedClears(), from.clears, to.clears);
}

class PartLinker {
 public:
  explicit PartLinker(XmlArena& arena) : arena_(arena) {}

  // The elements that a part opened and left open, from its `first` open
  // element on, each with what the part staged for it.
  void openElementsOf(const XmlTreeBuilder& part, size_t first) {
    const XmlOpenElement* open = part.openElements();
    const size_t count = part.openCount();
    for (size_t i = first; i < count; ++i) {
      const XmlOpenElement& element = open[i];
      const XmlStagedSizes from{static_cast<size_t>(element.childBase), static_cast<size_t>(element.textBase),
                                static_cast<size_t>(element.clearBase)};
      const size_t attributesEnd =
          i + 1 < count ? static_cast<size_t>(open[i + 1].attributeBase) : part.stagedAttributeCount();
      LinkedElement linked{element.name, element.declaration, {}, {}, {}, part.stagedAttributes() + element.attributeBase,
                           attributesEnd - static_cast<size_t>(element.attributeBase)};
      AddStaged(linked, part, from, StagedEndOf(part, i));
      open_.push_back(std::move(linked));
    }
  }

  // A later part: its base's entries go to the elements it closes, in turn,
  // and to the one it ends in. False when one of its end tags closes the
  // root or an element of another name.
  bool linkLaterPart(const XmlTreeBuilder& part) {
    XmlStagedSizes from{0, 0, 0};
    for (const XmlOuterClose& close : part.outerCloses()) {
      AddStaged(open_.back(), part, from, close.staged);
      if (open_.size() == 1 || !endTagMatches(open_.back().name, part.outerCloseName(close))) return false;
      closeInnermost();
      from = close.staged;
    }
    AddStaged(open_.back(), part, from, StagedEndOf(part, 0));
    openElementsOf(part, 1);
    return true;
  }

  // Whether the text may end with what is open: the parse of the whole
  // text warns at an end inside an element that is not a declaration.
  bool mayEndHere() const { return open_.size() == 1 || open_.back().declaration; }

  XmlElementData* closeAll() {
    XmlElementData* root = nullptr;
    while (!open_.empty()) root = closeInnermost();
    return root;
  }

 private:
  // Where the entries of the part's open element `index` end: where those
  // of the element opened inside it begin.
  static XmlStagedSizes StagedEndOf(const XmlTreeBuilder& part, size_t index) {
    if (index + 1 == part.openCount()) return part.stagedSizes();
    const XmlOpenElement& inner = part.openElements()[index + 1];
    return {static_cast<size_t>(inner.childBase), static_cast<size_t>(inner.textBase),
            static_cast<size_t>(inner.clearBase)};
  }

  XmlElementData* closeInnermost() {
    const LinkedElement& element = open_.back();
    const XmlElementCounts counts{CountOf(element.children), CountOf(element.texts), element.attributeCount,
                                  CountOf(element.clears)};
    XmlElementData* record = CreateElementData(arena_, element.name, element.declaration, counts);
    XmlElementData** children = record->childList();
    char** texts = reinterpret_cast<char**>(CopyRuns(element.children, children));
    for (size_t i = 0; i < counts.children; ++i) children[i]->parentData = record;
    auto* clears = reinterpret_cast<XmlClearSection*>(CopyRuns(element.texts, texts));
    CopyRuns(element.clears, clears);
    if (counts.attributes != 0) WriteAttributes(arena_, record, element.attributes);
    open_.pop_back();
    if (!open_.empty()) {
      closed_.push_back(record);
      open_.back().children.push_back({&closed_.back(), 1});
    }
    return record;
  }

  XmlArena& arena_;
  std::vector<LinkedElement> open_;
  // The records made here, for the runs of their parents; a deque keeps
  // them where they are as it grows.
  std::deque<XmlElementData*> closed_;
};

}  // namespace

XmlElementData* LinkParts(const std::vector<const XmlTreeBuilder*>& parts, XmlArena& arena) {
  PartLinker linker(arena);
  linker.openElementsOf(*parts[0], 0);
  for (size_t i = 1; i < parts.size(); ++i) {
    if (!linker.linkLaterPart(*parts[i])) return nullptr;
  }
  // The last part ended inside elements of its own only where the parse
  // of the part found no fault with that.
  if (parts.back()->openCount() == 1 && !linker.mayEndHere()) return nullptr;
  return linker.closeAll();
}

}  // namespace varnolt::xml
