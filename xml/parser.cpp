#include "xml/parser.h"

#include "xml/element_data.h"
#include "xml/errors.h"
#include "xml/parse_loop.h"
#include "xml/scanner.h"
#include "xml/tree_builder.h"

XmlElement parseXmlText(const char* text, XmlParseResult* result) {
  if (text == nullptr) {
    if (result != nullptr) *result = {NoElements, 0, 0};
    return XmlElement();
  }
  XmlScanner scanner(text);
  XmlElement document;
  {
    XmlTreeBuilder tree;
    parseElementBody(tree, scanner);
    // After an error the builder drops the tree read so far.
    if (scanner.error == NoError || scanner.error == UnmatchedEndTagWarning) document = tree.finish();
  }
  const XmlElementData* root = document.elementData();
  if (root != nullptr && root->childCount == 1 && root->attributeCount == 0 && root->textCount == 0 &&
      root->clearCount == 0) {
    document = document.childAt(0);
  }
  if (result != nullptr) {
    result->code = scanner.error;
    if (scanner.error != NoError) {
      const XmlTextPosition place =
          locateError(text, scanner.error == UnmatchedEndTagWarning ? scanner.mark : scanner.position);
      result->line = place.line;
      result->column = place.column;
    }
  }
  return document;
}
