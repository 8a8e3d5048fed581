#pragma once

#include <cstddef>

#include "arena.h"

namespace varnolt::xml {

// The element names, or the attribute names, of one document, each stored
// once and shared: a document repeats a few names over and over. Open addressing;
// once half full, further names are copied unshared, which bounds the table
// for documents of endless distinct names.
struct XmlSharedNames {
  static constexpr size_t kSlots = 512;
  struct Entry {
    char* text;
    size_t length;
  };
  Entry slots[kSlots] = {};
  size_t count = 0;
};

// Where the probe for a name begins. Names of a document differ in length or
// in their first, middle or last byte often enough; the table is small and
// the probe compares them whole.
inline size_t SharedNameSlot(const char* start, size_t length) {
  const auto byteAt = [start](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(start[i])); };
  const size_t hash =
      length == 0 ? 0 : (length * 31 + byteAt(0)) * 31 * 31 + byteAt(length / 2) * 31 + byteAt(length - 1);
  return hash % XmlSharedNames::kSlots;
}

// Where a name is stored the first time: as an element name in the arena,
// or at the front of a text given over to the document, whose offsets the
// attributes keep.
enum class XmlNameStore { Arena, TextFront };

// The stored name whose bytes are those of the span, probed for from `slot`
// on; or a new zero-terminated name stored as `store` says, kept in the
// table while it is less than half full.
char* ShareName(XmlSharedNames& table, size_t slot, const char* start, size_t length, XmlArena& arena,
                XmlNameStore store);

}  // namespace varnolt::xml
