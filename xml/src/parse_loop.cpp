#include "parse_loop.h"

#include <cstring>

#include "byte_runs.h"
#include "word_token.h"
#include "clear_tags.h"
#include "xml/errors.h"

namespace varnolt::xml {

namespace {

// Where the parse goes on after a step.
enum class Next { StartTag, Content, RootClosed, Stopped };

// A run of text between tags, less the blanks at its ends.
struct TextSpan {
  size_t start;
  size_t length;
  bool mayHoldReference;
  size_t plainBytes;  // the whole characters before the first "&", when there is one
};

// Only the innermost open element is reported; a declaration may run to the
// end of the text.
Next ReachEndOfInput(const XmlTreeBuilder& tree, XmlScanner& scanner) {
  if (!tree.innermost().declaration && !tree.rootIsInnermost()) {
    scanner.error = XmlError::UnmatchedEndTagWarning;
    scanner.mark = scanner.position;
  }
  return Next::Stopped;
}

// A token out of place inside a start tag, or the end of the text there.
Next StopInStartTag(const XmlTreeBuilder& tree, XmlScanner& scanner, const XmlTokenRead& token) {
  if (token.kind == XmlToken::EndOfInput) return ReachEndOfInput(tree, scanner);
  scanner.error = XmlError::UnexpectedToken;
  return Next::Stopped;
}

// Closes the innermost element. An end tag that did not match it goes on
// closing the elements around it until one of them matches.
Next CloseUpToPendingEndTag(XmlTreeBuilder& tree, XmlScanner& scanner) {
  // The records of the elements closed here may take the text passed, all
  // but the name of a pending end tag, which is read again below.
  tree.passText(scanner.pendingEndTagLength != 0 ? scanner.pendingEndTag : scanner.position);
  const bool root = tree.rootIsInnermost();
  tree.closeInnermost();
  if (root) return Next::RootClosed;
  while (scanner.pendingEndTagLength != 0) {
    const char* name = tree.innermost().name;
    if (name == nullptr) {
      scanner.error = XmlError::UnmatchedEndTag;
      return Next::Stopped;
    }
    if (endTagMatches(name, scanner.text + scanner.pendingEndTag)) {
      scanner.pendingEndTag = 0;
      scanner.pendingEndTagLength = 0;
    }
    tree.closeInnermost();
  }
  return Next::Content;
}

// The next token of a start tag. A value that ended at the byte this token
// begins with can be ended now that the byte was read.
[[gnu::always_inline]] inline XmlTokenRead ReadTagToken(XmlTreeBuilder& tree, XmlScanner& scanner) {
  const XmlTokenRead token = readToken(scanner);
  tree.writeDeferredTerminator();
  return token;
}

// ReadTagToken where an attribute's name may follow.
[[gnu::always_inline]] inline XmlTokenRead ReadTagNameToken(XmlTreeBuilder& tree, XmlScanner& scanner) {
  const XmlTokenRead token = readNameToken(scanner);
  tree.writeDeferredTerminator();
  return token;
}

// ReadTagToken for the token after an "=".
[[gnu::always_inline]] inline XmlTokenRead ReadTagValueToken(XmlTreeBuilder& tree, XmlScanner& scanner) {
  const XmlTokenRead token = readValueToken(scanner);
  tree.writeDeferredTerminator();
  return token;
}

void AppendBareAttribute(XmlTreeBuilder& tree, XmlScanner& scanner, const XmlTokenRead& name) {
  tree.appendAttribute(tree.attributeName(scanner, name.start, name.length), nullptr);
}

// Stores an attribute's value token; false when its references do not decode.
bool AppendAttributeValue(XmlTreeBuilder& tree, XmlScanner& scanner, const XmlTokenRead& name, XmlTokenRead value) {
  if (value.kind == XmlToken::Quoted) {
    ++value.start;
    value.length -= 2;
  } else if (tree.innermost().declaration && scanner.text[value.start + value.length - 1] == '?') {
    // The "?" of a declaration's "?>" sticks to a value written without
    // quotes; a quoted one ends in its quote.
    --value.length;
  }
  // The name first: the edits of the text are kept in its order.
  char* stored = tree.attributeName(scanner, name.start, name.length);
  const bool decode = SpanHoldsByte(scanner, value.start, value.length, '&');
  char* decoded = tree.string(scanner, value.start, value.length, decode);
  if (decoded == nullptr) return false;
  tree.appendAttribute(stored, decoded);
  return true;
}

// The end of a start tag after a name without a value.
Next EndStartTagAfterBareName(XmlTreeBuilder& tree, XmlScanner& scanner, XmlTokenRead name, const XmlTokenRead& end) {
  // The "?" of a declaration's "?>" arrives as a name of its own.
  if (tree.innermost().declaration && scanner.text[name.start + name.length - 1] == '?') --name.length;
  if (name.length != 0) AppendBareAttribute(tree, scanner, name);
  if (end.kind == XmlToken::GreaterThan) return Next::Content;
  // No end tag is pending inside a start tag: the parent goes on.
  return CloseUpToPendingEndTag(tree, scanner);
}

// The attributes of the innermost element's start tag, up to its ">" or
// "/>".
Next ReadStartTag(XmlTreeBuilder& tree, XmlScanner& scanner) {
  XmlTokenRead token = ReadTagNameToken(tree, scanner);
  for (;;) {
    if (token.kind == XmlToken::GreaterThan) return Next::Content;
    if (token.kind == XmlToken::SlashGreaterThan) return CloseUpToPendingEndTag(tree, scanner);
    if (token.kind != XmlToken::Word) return StopInStartTag(tree, scanner, token);
    XmlTokenRead name = token;
    token = ReadTagToken(tree, scanner);
    while (token.kind == XmlToken::Word) {
      AppendBareAttribute(tree, scanner, name);
      name = token;
      token = ReadTagToken(tree, scanner);
    }
    if (token.kind == XmlToken::GreaterThan || token.kind == XmlToken::SlashGreaterThan)
      return EndStartTagAfterBareName(tree, scanner, name, token);
    if (token.kind != XmlToken::EqualSign) return StopInStartTag(tree, scanner, token);
    const XmlTokenRead value = ReadTagValueToken(tree, scanner);
    if (value.kind != XmlToken::Word && value.kind != XmlToken::Quoted) return StopInStartTag(tree, scanner, value);
    if (!AppendAttributeValue(tree, scanner, name, value)) return Next::Stopped;
    token = ReadTagNameToken(tree, scanner);
  }
}

// In content every token that does not start with "<" is text, so the text
// runs to the next "<" or the terminator. It is stepped through character by
// character all the same: a multi-byte character takes the bytes after its
// first with it, and a "<" among them is no delimiter.
TextSpan ScanText(XmlScanner& scanner) {
  const auto* text = reinterpret_cast<const unsigned char*>(scanner.text);
  const uint8_t* classes = scanner.charClasses;
  size_t at = SkipBlanksInText(scanner, scanner.position);
  const size_t start = at;
  // Most runs between tags are blanks only: the line break and indentation
  // before the next tag.
  if (text[at] == '<') {
    scanner.position = at;
    return {start, 0, false, 0};
  }
  size_t firstReference = 0;
  bool mayHoldReference = false;
  // Trailing blanks are trimmed no further back than the end of the last
  // multi-byte character, which may hold blank bytes of its own.
  size_t trimLimit = start;
  for (;;) {
    at = SkipPlainText(scanner, at, trimLimit);
    if (classes[text[at]] & kEndsText) break;
    if (!mayHoldReference) firstReference = at;
    mayHoldReference = true;
    ++at;
  }
  scanner.position = at;
  size_t end = at;
  while (end > trimLimit && (classes[text[end - 1]] & kBlank)) --end;
  return {start, end - start, mayHoldReference, mayHoldReference ? firstReference - start : 0};
}

// StoreText for a run that holds more than blanks. The span comes field by
// field, in registers, where the whole would be written out for the call.
[[gnu::noinline]] bool StoreWords(XmlTreeBuilder& tree, XmlScanner& scanner, size_t start, size_t length, bool decode,
                                  size_t plainBytes) {
  char* stored =
      decode ? tree.decodedString(scanner, start, length, plainBytes) : tree.string(scanner, start, length, false);
  if (stored == nullptr) return false;
  tree.appendText(stored);
  return true;
}

// Stores the text before a tag; false when its references do not decode.
// Most runs between tags are blanks only, and cost no call.
bool StoreText(XmlTreeBuilder& tree, XmlScanner& scanner, const TextSpan& text, bool decode) {
  return text.length == 0 ||
         StoreWords(tree, scanner, text.start, text.length, decode && text.mayHoldReference, text.plainBytes);
}

// Under a table of multi-byte characters, whether the last character of a
// clear section's content may take in bytes of its closing text: the search
// for the closing does not go by characters, and the count of lines and
// columns does.
bool MayOverlapClosing(const XmlScanner& scanner, const char* content, const char* closing) {
  for (ptrdiff_t back = 1; back <= 3 && closing - back >= content; ++back) {
    if (scanner.charLengths[static_cast<unsigned char>(closing[-back])] > back) return true;
  }
  return false;
}

// Stores the content of a clear section up to its closing text, which must
// follow exactly; false with code 8 when it does not.
bool readClearSection(XmlScanner& scanner, XmlTreeBuilder& tree, const XmlClearTagKind& kind) {
  const char* content = scanner.text + scanner.position;
  const char* closing = std::strstr(content, kind.closing);
  if (closing == nullptr) {
    scanner.error = XmlError::UnmatchedClearTagEnd;
    return false;
  }
  if (MayOverlapClosing(scanner, content, closing)) tree.stopDecodingInPlace();
  const size_t start = scanner.position;
  scanner.position = static_cast<size_t>(closing - scanner.text) + std::strlen(kind.closing);
  tree.appendClearSection(tree.string(scanner, start, static_cast<size_t>(closing - content), false), kind);
  return true;
}

// Whether the text after "</" is `name` byte for byte and then ">", where
// the name's own scan would find that word and that token: the name begins
// with no quote and holds no "/", either of which its scan could take up
// differently after a new start. Gives the length of the name.
bool RepeatsNameExactly(const XmlScanner& scanner, const char* name, size_t& length) {
  if (name == nullptr || name[0] == '"' || name[0] == '\'') return false;
  const char* at = scanner.text + scanner.position;
  size_t i = 0;
  for (; name[i] != 0; ++i) {
    if (at[i] != name[i] || name[i] == '/') return false;
  }
  length = i;
  return at[i] == '>';
}

// After "</": the end tag's name and ">", and the elements it closes.
Next ReadEndTag(XmlTreeBuilder& tree, XmlScanner& scanner) {
  // Nearly every end tag closes the innermost element by its very name.
  size_t length;
  if (RepeatsNameExactly(scanner, tree.innermost().name, length)) {
    scanner.position += length + 1;
    return CloseUpToPendingEndTag(tree, scanner);
  }
  const XmlTokenRead name = readToken(scanner);
  if (name.kind != XmlToken::Word || readToken(scanner).kind != XmlToken::GreaterThan) {
    scanner.error = XmlError::MissingEndTagName;
    return Next::Stopped;
  }
  // What a later part's base closes is matched when the parts are linked.
  if (tree.innermostIsPartBase()) {
    tree.passText(scanner.position);
    tree.recordOuterClose(scanner.text + name.start, name.length);
    return Next::Content;
  }
  if (!endTagMatches(tree.innermost().name, scanner.text + name.start)) {
    scanner.error = XmlError::UnmatchedEndTagWarning;
    scanner.mark = scanner.position;
    scanner.pendingEndTag = name.start;
    scanner.pendingEndTagLength = name.length;
  }
  return CloseUpToPendingEndTag(tree, scanner);
}

// After "<" or "<?": the child's name, with which it opens.
Next OpenChild(XmlTreeBuilder& tree, XmlScanner& scanner, const XmlTokenRead& opening) {
  const XmlTokenRead name = readNameToken(scanner);
  if (name.kind != XmlToken::Word) {
    scanner.error = XmlError::MissingStartTagName;
    return Next::Stopped;
  }
  tree.appendChild(tree.name(scanner.text + name.start, name.length), opening.kind == XmlToken::LessThanQuestion);
  return Next::StartTag;
}

// The content of the innermost element up to the next start or end tag.
Next ReadContent(XmlTreeBuilder& tree, XmlScanner& scanner) {
  for (;;) {
    const TextSpan text = ScanText(scanner);
    const XmlTokenRead token = readTokenAfterText(scanner);
    switch (token.kind) {
      case XmlToken::EndOfInput:
        // At a split the text goes on with a tag, before which the text
        // read is kept; at the end of the whole text it is not.
        if (scanner.endsAtSplit) {
          scanner.reachedSplit = StoreText(tree, scanner, text, true);
          return Next::Stopped;
        }
        return ReachEndOfInput(tree, scanner);
      case XmlToken::ClearOpening:
        // Text before a clear section is kept as written.
        StoreText(tree, scanner, text, false);
        if (!readClearSection(scanner, tree, *token.clearKind)) return Next::Stopped;
        continue;
      case XmlToken::LessThanSlash:
        if (!StoreText(tree, scanner, text, true)) return Next::Stopped;
        return ReadEndTag(tree, scanner);
      default:  // LessThan or LessThanQuestion
        if (!StoreText(tree, scanner, text, true)) return Next::Stopped;
        return OpenChild(tree, scanner, token);
    }
  }
}

bool RunFrom(Next next, XmlTreeBuilder& tree, XmlScanner& scanner) {
  for (;;) {
    switch (next) {
      case Next::StartTag:
        next = ReadStartTag(tree, scanner);
        break;
      case Next::Content:
        next = ReadContent(tree, scanner);
        break;
      case Next::RootClosed:
        return true;
      case Next::Stopped:
        return false;
    }
  }
}

}  // namespace

bool parseElementBody(XmlTreeBuilder& tree, XmlScanner& scanner) {
  const Next next = scanner.startsInContent ? Next::Content : Next::StartTag;
  scanner.startsInContent = false;
  return RunFrom(next, tree, scanner);
}

bool parsePartFromStartTag(XmlTreeBuilder& tree, XmlScanner& scanner) {
  scanner.startsInContent = false;
  const size_t opening = scanner.position - 1;
  return RunFrom(OpenChild(tree, scanner, {XmlToken::LessThan, opening, 1, nullptr}), tree, scanner);
}

}  // namespace varnolt::xml
