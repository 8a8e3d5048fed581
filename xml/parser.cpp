/*
 * Runs one parse over a buffer that is changed as it is read. The scanner walks the bytes while
 * the tree builder owns them and collects the elements; the loop connects the two and leaves its
 * outcome in the scanner. A plain text is first copied into a buffer of its own and then takes the
 * same path.
 */
#include "xml/parser.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "xml/element_data.h"
#include "xml/errors.h"
#include "xml/parse_loop.h"
#include "xml/scanner.h"
#include "xml/text_edits.h"
#include "xml/tree_builder.h"

namespace {

// A root that holds nothing but one element gives way to it.
XmlElement documentOf(XmlElement root) {
  // "<a/>" gives the element a itself, while "<a/><b/>" keeps the root with its two children.
  const XmlElementData* data = root.elementData();
  if (data != nullptr && data->childCount == 1 && data->attributeCount == 0 && data->textCount == 0 &&
      data->clearCount == 0) {
    return root.childAt(0);
  }
  return root;
}

void reportOutcome(const XmlScanner& scanner, const XmlTreeBuilder& tree, XmlParseResult* result) {
  if (result == nullptr) return;
  result->code = scanner.error;
  if (scanner.error == NoError) return;
  // The parse goes on after an unmatched end tag, so position may have moved past the place that
  // mark kept.
  const size_t offset = scanner.error == UnmatchedEndTagWarning ? scanner.mark : scanner.position;
  const XmlTextPosition place = locateInEditedText(scanner.text, offset, tree.edits(), scanner.charLengths);
  result->line = place.line;
  result->column = place.column;
}

}  // namespace

XmlElement parseXmlText(const char* text, const CharLengthTable& charLengths, XmlParseResult* result) {
  if (text == nullptr) {
    if (result != nullptr) *result = {NoElements, 0, 0};
    return XmlElement();
  }
  const size_t size = std::strlen(text);
  InputBuffer copy;
  if (!copy.reserve(size)) throw std::bad_alloc();
  std::memcpy(copy.data(), text, size);
  copy.resize(size);
  return parseXmlBuffer(std::move(copy), 0, charLengths, SIZE_MAX, result);
}

XmlElement parseXmlBuffer(InputBuffer buffer, size_t start, const CharLengthTable& charLengths, size_t memoryLimit,
                          XmlParseResult* result) {
  // The scanner takes its pointer before the buffer is moved into the builder.
  XmlScanner scanner(buffer.data() + start, charLengths);
  XmlElement root;
  {
    XmlTreeBuilder tree(std::move(buffer), start, memoryLimit);
    parseElementBody(tree, scanner);
    // Locating the error needs the builder's edits, so this comes before finish.
    reportOutcome(scanner, tree, result);
    // After an error the builder drops the tree read so far.
    if (scanner.error == NoError || scanner.error == UnmatchedEndTagWarning) root = tree.finish();
  }
  return documentOf(std::move(root));
}
