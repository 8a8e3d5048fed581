#pragma once

#include <cstdint>
#include <ostream>

#include "xml/errors.h"

namespace varnolt::xml {

// A failed expectation shows a reader's code by its number and its text.
inline void PrintTo(XmlError code, std::ostream* out) {
  *out << static_cast<int32_t>(code) << " (" << xmlErrorMessage(code) << ")";
}

}  // namespace varnolt::xml
