#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "xml/char_lengths.h"
#include "xml/loader.h"

namespace varnolt::xml {

// Where the text of a load is split for a parse in parts (see
// chooseSplitPoints): offsets from the start of the text, none for a parse
// of the whole.
using XmlSplitChoice = std::function<std::vector<size_t>(const char* text, size_t size, const CharLengthTable&)>;

// loadXmlDocument with the splits that `choose` gives, for a text that is
// given over to the document (a regular file not in UTF-16), read on up to
// `threads` threads. Where the parts do not stand for the parse of the
// whole text, the file is read again and parsed whole: what the load gives
// is what the parse of the whole gives, in every outcome.
XmlLoadResult loadXmlDocumentInParts(const std::string& path, size_t memoryLimit, const XmlSplitChoice& choose,
                                     size_t threads);

}  // namespace varnolt::xml
