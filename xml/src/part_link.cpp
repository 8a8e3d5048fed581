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

// An element open where parts meet. Its entries are runs that parts
// staged for it, which wait on stacks of runs as entries wait on the
// builder's stacks: an element's runs are the top of each since it opened.
struct LinkedElement {
  char* name;
  bool declaration;
  const XmlNameValue* attributes;  // all staged by the part that opened it
  size_t attributeCount;
  size_t childBase;
  size_t textBase;
  size_t clearBase;
};

template <typename Entry>
void AddRun(std::vector<EntryRun<Entry>>& runs, const Entry* entries, size_t from, size_t to) {
  if (to > from) runs.push_back({entries + from, to - from});
}

template <typename Entry>
size_t CountFrom(const std::vector<EntryRun<Entry>>& runs, size_t base) {
  size_t count = 0;
  for (size_t i = base; i < runs.size(); ++i) count += runs[i].count;
  return count;
}

// Moves the entries of the runs from `base` on to `into`, in order, and
// gives the end of what was written.
template <typename Entry>
Entry* SettleRuns(std::vector<EntryRun<Entry>>& runs, size_t base, Entry* into) {
  for (size_t i = base; i < runs.size(); ++i) {
    std::memcpy(static_cast<void*>(into), runs[i].first, runs[i].count * sizeof(Entry));
    into += runs[i].count;
  }
  runs.resize(base);
  return into;
}

// What the link holds at most: an entry for each element that a part left
// open, and a run of each kind for each of those, for each end tag of an
// element before a part and for each part, and one more child for each
// element closed.
struct LinkRoom {
  size_t elements = 0;
  size_t runs = 0;
  size_t bytes() const {
    return elements * (sizeof(LinkedElement) + 2 * sizeof(XmlElementData*)) +
           (runs + elements) * sizeof(EntryRun<XmlElementData*>) + 2 * runs * sizeof(EntryRun<char*>);
  }
};

LinkRoom LinkRoomOf(const std::vector<const XmlTreeBuilder*>& parts) {
  LinkRoom room;
  for (const XmlTreeBuilder* part : parts) {
    room.elements += part->openCount();
    room.runs += part->openCount() + part->outerCloses().size() + 1;
  }
  return room;
}

class PartLinker {
 public:
  // The records of the elements that a part closes go to its arena, in its
  // stretch of the text, where the parse of the whole would put them.
  PartLinker(const XmlTreeBuilder& first, const LinkRoom& room) : arena_(&first.arena()) {
    open_.reserve(room.elements);
    children_.reserve(room.runs + room.elements);
    texts_.reserve(room.runs);
    clears_.reserve(room.runs);
  }

  // The elements that a part opened and left open, from its `first` open
  // element on, each with what the part staged for it.
  void openElementsOf(const XmlTreeBuilder& part, size_t first) {
    const XmlOpenElement* open = part.openElements();
    const size_t count = part.openCount();
    for (size_t i = first; i < count; ++i) {
      const XmlOpenElement& element = open[i];
      const size_t attributesEnd =
          i + 1 < count ? static_cast<size_t>(open[i + 1].attributeBase) : part.stagedAttributeCount();
      open_.push_back({element.name, element.declaration, part.stagedAttributes() + element.attributeBase,
                       attributesEnd - static_cast<size_t>(element.attributeBase), children_.size(), texts_.size(),
                       clears_.size()});
      const XmlStagedSizes from{static_cast<size_t>(element.childBase), static_cast<size_t>(element.textBase),
                                static_cast<size_t>(element.clearBase)};
      addStaged(part, from, StagedEndOf(part, i));
    }
  }

  // A later part: its base's entries go to the elements it closes, in turn,
  // and to the one it ends in. False when one of its end tags closes the
  // root or an element of another name.
  bool linkLaterPart(const XmlTreeBuilder& part) {
    arena_ = &part.arena();
    XmlStagedSizes from{0, 0, 0};
    for (const XmlOuterClose& close : part.outerCloses()) {
      addStaged(part, from, close.staged);
      if (open_.size() == 1 || !endTagMatches(open_.back().name, part.outerCloseName(close))) return false;
      closeInnermost();
      from = close.staged;
    }
    addStaged(part, from, StagedEndOf(part, 0));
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

  // The entries that a part staged between two sizes of its stacks, for
  // the innermost element.
  void addStaged(const XmlTreeBuilder& part, const XmlStagedSizes& from, const XmlStagedSizes& to) {
    AddRun(children_, part.stagedChildren(), from.children, to.children);
    AddRun(texts_, part.stagedTexts(), from.texts, to.texts);
    AddRun(clears_, part.stagedClears(), from.clears, to.clears);
  }

  XmlElementData* closeInnermost() {
    const LinkedElement element = open_.back();
    const XmlElementCounts counts{CountFrom(children_, element.childBase), CountFrom(texts_, element.textBase),
                                  element.attributeCount, CountFrom(clears_, element.clearBase)};
    XmlElementData* record = CreateElementData(*arena_, element.name, element.declaration, counts);
    XmlElementData** children = record->childList();
    // In the order in which the record finds them after it.
    char** texts = reinterpret_cast<char**>(SettleRuns(children_, element.childBase, children));
    for (size_t i = 0; i < counts.children; ++i) children[i]->parentData = record;
    auto* clears = reinterpret_cast<XmlClearSection*>(SettleRuns(texts_, element.textBase, texts));
    SettleRuns(clears_, element.clearBase, clears);
    if (counts.attributes != 0) WriteAttributes(*arena_, record, element.attributes);
    open_.pop_back();
    if (!open_.empty()) {
      closed_.push_back(record);
      children_.push_back({&closed_.back(), 1});
    }
    return record;
  }

  XmlArena* arena_;
  std::vector<LinkedElement> open_;
  std::vector<EntryRun<XmlElementData*>> children_;
  std::vector<EntryRun<char*>> texts_;
  std::vector<EntryRun<XmlClearSection>> clears_;
  // The records made here, for the runs of their parents; a deque keeps
  // them where they are as it grows.
  std::deque<XmlElementData*> closed_;
};

}  // namespace

size_t LinkRoomBytes(const std::vector<const XmlTreeBuilder*>& parts) { return LinkRoomOf(parts).bytes(); }

XmlElementData* LinkParts(const std::vector<const XmlTreeBuilder*>& parts, XmlMemoryBudget& budget) {
  const LinkRoom room = LinkRoomOf(parts);
  budget.take(room.bytes());
  struct GivenBack {
    XmlMemoryBudget& budget;
    size_t bytes;
    ~GivenBack() { budget.giveBack(bytes); }
  } givenBack{budget, room.bytes()};
  PartLinker linker(*parts[0], room);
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
