/*
 * Finds a name by linear probing and returns its stored copy, or stores a new one once an empty
 * slot ends the probe.
 */
#include "shared_names.h"

#include "element_data.h"
#include "short_bytes.h"

namespace varnolt::xml {

char* ShareName(XmlSharedNames& table, size_t slot, const char* start, size_t length, XmlArena& arena,
                XmlNameStore store) {
  // Ends because at most 256 of the 512 slots are filled; slot 511 wraps to 0.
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
    // Equal lengths come first, keeping the comparison inside both spans.
    if (entry.length == length && SameShortBytes(entry.text, start, length)) return entry.text;
  }
}

}  // namespace varnolt::xml
