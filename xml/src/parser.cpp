/*
 * Turns a text into a tree of elements and reports how the parse ended. A zero-terminated text is
 * first copied into a buffer that the parse can own, then takes the same path as a buffer handed
 * in. There the scanner and the tree builder work over the same bytes, and an error yields an
 * empty element.
 */
#include "xml/parser.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "element_access.h"
#include "element_data.h"
#include "parse_loop.h"
#include "scanner.h"
#include "text_edits.h"
#include "tree_builder.h"
#include "xml/char_lengths.h"
#include "xml/errors.h"

namespace varnolt::xml {

namespace {

void ReportOutcome(const XmlScanner& scanner, const XmlTreeBuilder& tree, XmlTextUse use, XmlParseResult* result) {
  if (result == nullptr) return;
  result->code = scanner.error;
  // On success only the code is written; the offset, line and column keep the caller's values.
  if (scanner.error == XmlError::NoError) return;
  const size_t offset = scanner.error == XmlError::UnmatchedEndTagWarning ? scanner.mark : scanner.position;
  result->offset = offset;
  if (use == XmlTextUse::GiveOver) return;
  // Decoding in place may have changed the text before the offset, so the builder's edits are
  // needed to count lines and columns.
  const XmlTextPosition place = LocateInEditedText(scanner.text, offset, tree.edits(), scanner.charLengths);
  result->line = place.line;
  result->column = place.column;
}

}  // namespace

XmlElement DocumentOf(XmlElement root) {
  const XmlElementData* data = XmlElementAccess::recordOf(root);
  // "<a/>" gives the element a itself, while "<a/><b/>" has two children and keeps the root.
  if (data != nullptr && data->childCount == 1 && data->attributeCount == 0 && data->textCount == 0 &&
      data->clearCount == 0) {
    return root.childAt(0);
  }
  return root;
}

XmlElement parseXmlText(const char* text, const CharLengthTable& charLengths, XmlParseResult* result) {
  if (text == nullptr) {
    if (result != nullptr) *result = {XmlError::NoElements, 0, 0};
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
                          XmlParseResult* result, XmlTextUse use) {
  // Must come before the move below, which empties `buffer`; the scanner relies on the bytes
  // staying in place.
  XmlScanner scanner(buffer.data() + start, buffer.size() - start, charLengths);
  XmlElement root;
  {
    XmlTreeBuilder tree(std::move(buffer), start, memoryLimit, true, use);
    parseElementBody(tree, scanner);
    ReportOutcome(scanner, tree, use, result);
    // After an error the builder drops the tree read so far.
    if (scanner.error == XmlError::NoError || scanner.error == XmlError::UnmatchedEndTagWarning) root = tree.finish();
  }
  return DocumentOf(std::move(root));
}

}  // namespace varnolt::xml
