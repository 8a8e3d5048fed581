#include "shared_names.h"

#include "element_data.h"

namespace varnolt::xml {

namespace {

// Names are a few bytes long: a loop compares them sooner than a call.
bool SameBytes(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

char* ShareName(XmlSharedNames& table, size_t slot, const char* start, size_t length, XmlArena& arena,
                XmlNameStore store) {
  for (;; slot = (slot + 1) % XmlSharedNames::kSlots) {
    XmlSharedNames::Entry& entry = table.slots[slot];
    if (entry.text == nullptr) {
      char* text =
          store == XmlNameStore::Arena ? CreateElementName(arena, start, length) : arena.moveStringToFront(start, length);
      if (table.count < XmlSharedNames::kSlots / 2) {
        entry = {text, length};
        ++table.count;
      }
      return text;
    }
    if (entry.length == length && SameBytes(entry.text, start, length)) return entry.text;
  }
}

}  // namespace varnolt::xml
