#pragma once

#include <cstdint>

namespace varnolt::xml {

// A kind of section whose content is kept unchanged, from its opening text
// to its closing text.
struct XmlClearTagKind {
  const char* opening;  // recognised in any letter case
  int32_t openingLength;
  const char* closing;  // searched for exactly, case included
};

// Searched in this order.
inline constexpr XmlClearTagKind xmlClearTagKinds[] = {
    {"<![CDATA[", 9, "]]>"},
    {"<PRE>", 5, "</PRE>"},
    {"<Script>", 8, "</Script>"},
    {"<!--", 4, "-->"},
    {"<!DOCTYPE", 9, ">"},
};

}  // namespace varnolt::xml
