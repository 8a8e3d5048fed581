#pragma once

#include <cstddef>
#include <cstdint>

#include "xml/arena.h"
#include "xml/scanner.h"

// A named character reference and the byte it stands for.
struct XmlEntityRow {
  const char* reference;  // recognised in any letter case
  int32_t length;
  char byte;
};

// Searched in this order.
inline constexpr XmlEntityRow xmlEntityRows[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

// A zero-terminated copy of the span in the arena with its character
// references replaced by the bytes they stand for; nullptr, with the
// scanner's error set to 14, when a reference is unknown or malformed.
char* decodeReferences(const char* start, size_t length, XmlScanner& scanner, XmlArena& arena);

// A zero-terminated copy of the span in the arena, unchanged.
char* copyText(const char* start, size_t length, XmlArena& arena);
