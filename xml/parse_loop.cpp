#include "xml/parse_loop.h"

#include <cstring>

#include "xml/errors.h"
#include "xml/references.h"

namespace {

enum class AttributeState { ExpectingName, NameRead, EqualSignRead };

enum class AfterClose { GoOnInContent, RootClosed, Stopped };

struct Span {
  size_t start;
  size_t length;
};

// Closes the innermost element. An end tag that did not match it goes on
// closing the elements around it until one of them matches.
AfterClose closeInnermost(XmlTreeBuilder& tree, XmlScanner& scanner) {
  const bool root = tree.rootIsInnermost();
  tree.trimCapacity();
  if (root) return AfterClose::RootClosed;
  while (scanner.pendingEndTagLength != 0) {
    const char* name = tree.innermost()->elementName;
    if (name == nullptr) {
      scanner.error = UnmatchedEndTag;
      return AfterClose::Stopped;
    }
    if (endTagMatches(name, scanner.text + scanner.pendingEndTag)) {
      scanner.pendingEndTag = 0;
      scanner.pendingEndTagLength = 0;
    }
    tree.trimCapacity();
  }
  return AfterClose::GoOnInContent;
}

// Only the innermost open element is reported; a declaration may run to the
// end of the text.
void reachEndOfInput(const XmlTreeBuilder& tree, XmlScanner& scanner) {
  const XmlElementData* element = tree.innermost();
  if (element->declarationFlag == 0 && element->parentData != nullptr) {
    scanner.error = UnmatchedEndTagWarning;
    scanner.mark = scanner.position;
  }
}

// In content every token that does not start with "<" is text, so the text
// runs to the next "<" or the terminator. It is stepped through character by
// character all the same: a multi-byte character takes the bytes after its
// first with it, and a "<" among them is no delimiter. Gives the text less
// the blanks at its ends.
Span scanText(XmlScanner& scanner) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  const uint8_t* classes = scanner.charClasses;
  size_t at = scanner.position;
  while (classes[text[at]] & kBlank) ++at;
  const size_t start = at;
  // Trailing blanks are trimmed no further back than the end of the last
  // multi-byte character, which may hold blank bytes of its own.
  size_t trimLimit = start;
  for (;;) {
    while ((classes[text[at]] & (kEndsText | kMultiByte)) == 0) ++at;
    if (classes[text[at]] & kEndsText) break;
    at += charLengthAt(text + at, scanner.charLengths);
    trimLimit = at;
  }
  scanner.position = at;
  size_t end = at;
  while (end > trimLimit && (classes[text[end - 1]] & kBlank)) --end;
  return {start, end - start};
}

// Stores the text before a tag; false when its references do not decode.
bool flushText(XmlTreeBuilder& tree, XmlScanner& scanner, Span text) {
  if (text.length == 0) return true;
  char* decoded = decodeReferences(scanner.text + text.start, text.length, scanner, tree.arena());
  if (decoded == nullptr) return false;
  tree.appendText(decoded);
  return true;
}

char* copySpan(XmlTreeBuilder& tree, const XmlScanner& scanner, Span span) {
  return copyText(scanner.text + span.start, span.length, tree.arena());
}

char* sharedName(XmlTreeBuilder& tree, const XmlScanner& scanner, Span span) {
  return tree.name(scanner.text + span.start, span.length);
}

}  // namespace

bool readClearSection(XmlScanner& scanner, XmlTreeBuilder& tree, const XmlClearTagKind& kind) {
  const char* content = scanner.text + scanner.position;
  const char* closing = std::strstr(content, kind.closing);
  if (closing == nullptr) {
    scanner.error = UnmatchedClearTagEnd;
    return false;
  }
  tree.appendClearSection(copyText(content, static_cast<size_t>(closing - content), tree.arena()), kind);
  scanner.position = static_cast<size_t>(closing - scanner.text) + std::strlen(kind.closing);
  return true;
}

bool parseElementBody(XmlTreeBuilder& tree, XmlScanner& scanner) {
  bool inContent = scanner.startsInContent;
  scanner.startsInContent = false;
  AttributeState state = AttributeState::ExpectingName;
  Span attributeName{0, 0};
  for (;;) {
    if (inContent) {
      const Span text = scanText(scanner);
      const XmlTokenRead token = readToken(scanner);
      switch (token.kind) {
        case XmlToken::EndOfInput:
          reachEndOfInput(tree, scanner);
          return false;
        case XmlToken::ClearOpening:
          // Text before a clear section is kept as written.
          if (text.length != 0) tree.appendText(copySpan(tree, scanner, text));
          if (!readClearSection(scanner, tree, *token.clearKind)) return false;
          continue;
        case XmlToken::LessThanSlash: {
          if (!flushText(tree, scanner, text)) return false;
          const XmlTokenRead name = readToken(scanner);
          if (name.kind != XmlToken::Word || readToken(scanner).kind != XmlToken::GreaterThan) {
            scanner.error = MissingEndTagName;
            return false;
          }
          if (!endTagMatches(tree.innermost()->elementName, scanner.text + name.start)) {
            scanner.error = UnmatchedEndTagWarning;
            scanner.mark = scanner.position;
            scanner.pendingEndTag = name.start;
            scanner.pendingEndTagLength = name.length;
          }
          const AfterClose after = closeInnermost(tree, scanner);
          if (after == AfterClose::RootClosed) return true;
          if (after == AfterClose::Stopped) return false;
          continue;
        }
        default: {  // LessThan or LessThanQuestion: a child opens
          if (!flushText(tree, scanner, text)) return false;
          const XmlTokenRead name = readToken(scanner);
          if (name.kind != XmlToken::Word) {
            scanner.error = MissingStartTagName;
            return false;
          }
          tree.appendChild(sharedName(tree, scanner, {name.start, name.length}),
                           token.kind == XmlToken::LessThanQuestion);
          inContent = false;
          state = AttributeState::ExpectingName;
          continue;
        }
      }
    }

    const XmlTokenRead token = readToken(scanner);
    if (token.kind == XmlToken::EndOfInput) {
      reachEndOfInput(tree, scanner);
      return false;
    }
    const bool declaration = tree.innermost()->declarationFlag != 0;
    switch (state) {
      case AttributeState::ExpectingName:
        if (token.kind == XmlToken::Word) {
          attributeName = {token.start, token.length};
          state = AttributeState::NameRead;
          continue;
        }
        if (token.kind == XmlToken::GreaterThan) {
          inContent = true;
          continue;
        }
        if (token.kind == XmlToken::SlashGreaterThan) {
          // No end tag is pending inside a start tag: the parent goes on.
          closeInnermost(tree, scanner);
          inContent = true;
          continue;
        }
        break;
      case AttributeState::NameRead:
        if (token.kind == XmlToken::Word) {
          tree.appendAttribute(sharedName(tree, scanner, attributeName), nullptr);
          attributeName = {token.start, token.length};
          continue;
        }
        if (token.kind == XmlToken::EqualSign) {
          state = AttributeState::EqualSignRead;
          continue;
        }
        if (token.kind == XmlToken::GreaterThan || token.kind == XmlToken::SlashGreaterThan) {
          // The "?" of a declaration's "?>" arrives as a name of its own.
          if (declaration && scanner.text[attributeName.start + attributeName.length - 1] == '?')
            --attributeName.length;
          if (attributeName.length != 0) tree.appendAttribute(sharedName(tree, scanner, attributeName), nullptr);
          state = AttributeState::ExpectingName;
          if (token.kind == XmlToken::SlashGreaterThan) closeInnermost(tree, scanner);
          inContent = true;
          continue;
        }
        break;
      case AttributeState::EqualSignRead:
        if (token.kind == XmlToken::Word || token.kind == XmlToken::Quoted) {
          Span value{token.start, token.length};
          if (declaration && scanner.text[value.start + value.length - 1] == '?') --value.length;
          if (token.kind == XmlToken::Quoted) {
            ++value.start;
            value.length -= 2;
          }
          const char* raw = scanner.text + value.start;
          char* decoded = std::memchr(raw, '&', value.length) == nullptr
                              ? tree.value(raw, value.length)
                              : decodeReferences(raw, value.length, scanner, tree.arena());
          if (decoded == nullptr) return false;
          tree.appendAttribute(sharedName(tree, scanner, attributeName), decoded);
          state = AttributeState::ExpectingName;
          continue;
        }
        break;
    }
    scanner.error = UnexpectedToken;
    return false;
  }
}
