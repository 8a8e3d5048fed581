// The parser against a second reading of its rules, kept close to their
// wording: one frame per open element holding what a call per element would
// hold, content read token by token, a text ending where its last token
// ends, and a plain tree. Both must agree on tree, code, line and column for
// any text, which holds the parser's shortcuts (content scanned straight to
// the next "<", arrays settled when an element closes) to the rules.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "arena.h"
#include "describe.h"
#include "references.h"
#include "scanner.h"
#include "support/xml_error_print.h"
#include "xml/errors.h"
#include "xml/parser.h"

namespace varnolt::xml {

namespace {

// Marks an absent index or offset. Zero cannot, being both the root's index and the text's first
// offset.
constexpr size_t kNone = static_cast<size_t>(-1);

// Nodes refer to each other by index into one vector, so the links survive its growth. Only the
// root has no name, and an attribute without a value differs from one whose value is empty.
struct ModelNode {
  std::optional<std::string> name;
  bool declaration = false;
  size_t parent = kNone;
  std::vector<std::pair<std::string, std::optional<std::string>>> attributes;
  // Texts and clear sections are kept in separate lists, so their order relative to each other is
  // not recorded.
  std::vector<std::string> texts;
  std::vector<std::string> clears;
  std::vector<size_t> children;
};

enum class State { ExpectingName, NameRead, EqualSignRead };

// An element still being read. It begins in its tag, where the state and name fields count, and
// switches to content at ">", where the pending fields count.
struct Frame {
  size_t node;
  bool content;
  State state = State::ExpectingName;
  size_t nameStart = 0;
  size_t nameLength = 0;
  size_t pendingStart = kNone;
  size_t pendingEnd = 0;  // end of the last text token
};

struct Outcome {
  std::string tree;
  XmlParseResult result;
};

// Walks the tree with its own stack of node and next child, where kNone means the node itself is
// not yet printed. The spelling has to equal that of Describe: an element a with attribute x of
// value 1 and an empty child b gives a(x="1")[b].
std::string DescribeModel(const std::vector<ModelNode>& nodes, size_t top) {
  std::string out;
  std::vector<std::pair<size_t, size_t>> open{{top, kNone}};
  while (!open.empty()) {
    auto& [index, next] = open.back();
    const ModelNode& node = nodes[index];
    if (next == kNone) {
      if (!out.empty() && out.back() != '[') out += ' ';
      out += (node.declaration ? "?" : "") + node.name.value_or("#root");
      for (size_t i = 0; i < node.attributes.size(); ++i) {
        out += i == 0 ? "(" : " ";
        out += node.attributes[i].first;
        if (node.attributes[i].second) out += "=\"" + *node.attributes[i].second + "\"";
        if (i + 1 == node.attributes.size()) out += ')';
      }
      // One index runs over texts and then clears: with two texts and one clear, i = 2 reads
      // clears[0].
      const size_t items = node.texts.size() + node.clears.size();
      for (size_t i = 0; i < items; ++i) {
        out += i == 0 ? "{" : " ";
        out += i < node.texts.size() ? "\"" + node.texts[i] + "\"" : node.clears[i - node.texts.size()];
        if (i + 1 == items) out += '}';
      }
      if (!node.children.empty()) out += '[';
      next = 0;
      continue;
    }
    if (next < node.children.size()) {
      const size_t child = node.children[next++];
      // This may move the stack's storage and leave `index` and `next` dangling, so `next` is
      // advanced beforehand and the loop binds both anew.
      open.push_back({child, kNone});
      continue;
    }
    if (!node.children.empty()) out += ']';
    open.pop_back();
  }
  return out;
}

// Imitates a recursive parser in one loop. While `returning` is set, a round pops one frame;
// otherwise it reads a token for the innermost frame. `closed` is the popped call's result: true
// after an end tag or "/>", false when parsing is over and the remaining frames must unwind too.
Outcome ParseByModel(const char* text, const CharLengthTable& table) {
  XmlScanner scanner(text, table);
  XmlArena arena;
  std::vector<ModelNode> nodes(1);
  std::vector<Frame> frames{{0, true}};
  scanner.startsInContent = false;
  bool returning = false;
  bool closed = false;

  // Stores pending text; false when its references do not decode.
  auto flush = [&](Frame& frame, bool decode) {
    // Having nothing pending counts as success, so no empty text is stored.
    if (frame.pendingStart == kNone) return true;
    const char* start = text + frame.pendingStart;
    const size_t length = frame.pendingEnd - frame.pendingStart;
    frame.pendingStart = kNone;
    const char* stored = decode ? decodeReferences(start, length, scanner, arena) : copyText(start, length, arena);
    if (stored == nullptr) return false;
    nodes[frame.node].texts.emplace_back(stored);
    return true;
  };
  // NoError leaves the scanner's present code in place, such as the warning set just before at the
  // end of input.
  auto stop = [&](XmlError code) {
    if (code != XmlError::NoError) scanner.error = code;
    closed = false;
    returning = true;
  };

  for (;;) {
    if (returning) {
      frames.pop_back();
      if (frames.empty()) break;
      if (!closed) continue;
      // An end tag that did not fit its own element is offered to each ancestor in turn. In
      // <a><b></a> it closes b, then matches a and is cleared; `returning` stays set, so a closes
      // as well and reading resumes in the root. If no ancestor fits, the nameless root ends the
      // parse.
      if (scanner.pendingEndTagLength != 0) {
        const ModelNode& node = nodes[frames.back().node];
        if (!node.name) {
          stop(XmlError::UnmatchedEndTag);
          continue;
        }
        if (endTagMatches(node.name->c_str(), text + scanner.pendingEndTag)) scanner.pendingEndTagLength = 0;
        continue;
      }
      returning = false;
    }
    Frame& frame = frames.back();
    const XmlTokenRead token = readToken(scanner);
    if (token.kind == XmlToken::EndOfInput) {
      const ModelNode& node = nodes[frame.node];
      // Only the innermost frame gets here, as the others just unwind. A declaration or the root
      // may end with the input. Pending text is not stored: <a>b gives an element without text.
      if (!node.declaration && node.parent != kNone) {
        scanner.error = XmlError::UnmatchedEndTagWarning;
        scanner.mark = scanner.position;
      }
      stop(XmlError::NoError);
      continue;
    }
    const std::string spelled(text + token.start, token.length);
    if (!frame.content) {
      ModelNode& node = nodes[frame.node];
      const std::string name(text + frame.nameStart, frame.nameLength);
      if (frame.state == State::ExpectingName && token.kind == XmlToken::Word) {
        frame.nameStart = token.start;
        frame.nameLength = token.length;
        frame.state = State::NameRead;
      } else if (frame.state == State::ExpectingName && token.kind == XmlToken::GreaterThan) {
        frame.content = true;
      } else if (frame.state == State::ExpectingName && token.kind == XmlToken::SlashGreaterThan) {
        closed = true;
        returning = true;
      } else if (frame.state == State::NameRead && token.kind == XmlToken::Word) {
        // A second word shows that the earlier name has no value: in "x y=" x is stored bare and y
        // becomes the current name.
        node.attributes.push_back({name, std::nullopt});
        frame.nameStart = token.start;
        frame.nameLength = token.length;
      } else if (frame.state == State::NameRead && token.kind == XmlToken::EqualSign) {
        frame.state = State::EqualSignRead;
      } else if (frame.state == State::NameRead &&
                 (token.kind == XmlToken::GreaterThan || token.kind == XmlToken::SlashGreaterThan)) {
        // The "?" that ends a declaration can be read as part of a word: "x?" leaves x, while "?"
        // alone leaves nothing and adds no attribute.
        std::string bare = name;
        if (node.declaration && bare.back() == '?') bare.pop_back();
        if (!bare.empty()) node.attributes.push_back({bare, std::nullopt});
        frame.content = token.kind == XmlToken::GreaterThan;
        closed = returning = token.kind == XmlToken::SlashGreaterThan;
      } else if (frame.state == State::EqualSignRead &&
                 (token.kind == XmlToken::Word || token.kind == XmlToken::Quoted)) {
        std::string value = spelled;
        // Done before the quotes come off, so an unquoted 1.0? becomes 1.0 while a "?" inside
        // quotes stays.
        if (node.declaration && value.back() == '?') value.pop_back();
        if (token.kind == XmlToken::Quoted) value = value.substr(1, value.size() - 2);
        const char* decoded = decodeReferences(value.c_str(), value.size(), scanner, arena);
        if (decoded == nullptr) {
          stop(XmlError::NoError);
          continue;
        }
        node.attributes.push_back({name, std::string(decoded)});
        frame.state = State::ExpectingName;
      } else {
        // Reached, for example, by an equal sign with no name before it, or by ">" straight after
        // one.
        stop(XmlError::UnexpectedToken);
      }
      continue;
    }
    switch (token.kind) {
      case XmlToken::LessThan:
      case XmlToken::LessThanQuestion: {
        if (!flush(frame, true)) {
          stop(XmlError::NoError);
          continue;
        }
        const XmlTokenRead name = readToken(scanner);
        if (name.kind != XmlToken::Word) {
          stop(XmlError::MissingStartTagName);
          continue;
        }
        ModelNode child;
        child.name = std::string(text + name.start, name.length);
        child.declaration = token.kind == XmlToken::LessThanQuestion;
        child.parent = frame.node;
        // The size before the push is the index the child is about to get, so this has to come
        // first.
        nodes[frame.node].children.push_back(nodes.size());
        nodes.push_back(std::move(child));
        frames.push_back({nodes.size() - 1, false});
        continue;
      }
      case XmlToken::LessThanSlash: {
        if (!flush(frame, true)) {
          stop(XmlError::NoError);
          continue;
        }
        const XmlTokenRead name = readToken(scanner);
        // The second token is read only after a word, so a wrong first token leaves the scanner,
        // and with it the reported place, right there.
        if (name.kind != XmlToken::Word || readToken(scanner).kind != XmlToken::GreaterThan) {
          stop(XmlError::MissingEndTagName);
          continue;
        }
        const ModelNode& node = nodes[frame.node];
        // A mismatch still closes this element. The name is left for the ancestors, and the mark
        // keeps the place because the scanner reads on afterwards.
        if (!endTagMatches(node.name ? node.name->c_str() : nullptr, text + name.start)) {
          scanner.error = XmlError::UnmatchedEndTagWarning;
          scanner.mark = scanner.position;
          scanner.pendingEndTag = name.start;
          scanner.pendingEndTagLength = name.length;
        }
        closed = returning = true;
        continue;
      }
      case XmlToken::ClearOpening: {
        // Text before a clear section is stored as spelled: a&amp;b stays a&amp;b here, whereas
        // before a tag its references are decoded.
        flush(frame, false);
        const char* content = text + scanner.position;
        const char* closing = std::strstr(content, token.clearKind->closing);
        if (closing == nullptr) {
          stop(XmlError::UnmatchedClearTagEnd);
          continue;
        }
        nodes[frame.node].clears.push_back(token.clearKind->opening + std::string(content, closing) +
                                           token.clearKind->closing);
        scanner.position = static_cast<size_t>(closing - text) + std::strlen(token.clearKind->closing);
        continue;
      }
      default:
        // Any other token is text. The start is set once and the end moves along, so whatever lies
        // between tokens is kept and whatever follows the last is not.
        if (frame.pendingStart == kNone) frame.pendingStart = token.start;
        frame.pendingEnd = token.start + token.length;
        continue;
    }
  }

  Outcome outcome;
  const ModelNode& root = nodes[0];
  // The root is left out when it holds one child and nothing else: <a/> is described as a, but
  // <a/><b/> as #root[a b].
  const bool replaced =
      root.children.size() == 1 && root.attributes.empty() && root.texts.empty() && root.clears.empty();
  // The warning about end tags still yields a tree; every other error yields "null".
  const bool kept = scanner.error == XmlError::NoError || scanner.error == XmlError::UnmatchedEndTagWarning;
  outcome.tree = kept ? DescribeModel(nodes, replaced ? root.children[0] : 0) : "null";
  outcome.result.code = scanner.error;
  if (scanner.error != XmlError::NoError) {
    // After a warning the scanner has moved on, so the mark gives the place; other errors are
    // placed where it stopped.
    const XmlTextPosition place =
        locateError(text, scanner.error == XmlError::UnmatchedEndTagWarning ? scanner.mark : scanner.position, table);
    outcome.result.line = place.line;
    outcome.result.column = place.column;
  }
  return outcome;
}

// Pieces of markup, text, references and odd bytes that random texts are
// made of.
const char* const kPieces[] = {
    "<a", "<b", "<A", "</a>", "</b>", "</ a >", "</a", "<?p", "?>", "?", ">", "/>", "/", "=", " ", "\n", "\t",
    "x", "y=", "\"v\"", "'w'", "\"", "'", "&amp;", "&#65;", "&#x;", "&", "&l", "<!--", "-->", "<![CDATA[", "]]>",
    "<pre>", "</PRE>", "<!DOCTYPE", "<", "\xC3", "\xC3\xA9", "\xE2\x82", "\xE2\x82\xAC", "\xC3 ", "\xC3<",
};

// Makes a failing text readable: byte C3 is written as \xC3, its high four bits giving C and its
// low four 3.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      static const char digits[] = "0123456789ABCDEF";
      out += "\\x";
      out += digits[static_cast<unsigned char>(c) >> 4];
      out += digits[c & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// The fixed seed lets a failure be repeated with the same build. Texts have 0 to 16 pieces, so the
// empty one occurs too, and the first disagreement ends the run with its text printed.
void CompareOnRandomTexts(const CharLengthTable& table, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> pieceCount(0, 16);
  // Both bounds are inclusive, hence the minus one.
  std::uniform_int_distribution<size_t> piece(0, sizeof kPieces / sizeof kPieces[0] - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (size_t count = pieceCount(random); count > 0; --count) text += kPieces[piece(random)];
    const Outcome expected = ParseByModel(text.c_str(), table);
    XmlParseResult result;
    const XmlElement document = parseXmlText(text.c_str(), table, &result);
    ASSERT_EQ(Describe(document), expected.tree) << Escaped(text);
    ASSERT_EQ(result.code, expected.result.code) << Escaped(text);
    ASSERT_EQ(result.line, expected.result.line) << Escaped(text);
    ASSERT_EQ(result.column, expected.result.column) << Escaped(text);
  }
}

TEST(ParseAgreesWithTheTokenByTokenReading, UnderTheUtf8Table) { CompareOnRandomTexts(Utf8Lengths, 1); }

TEST(ParseAgreesWithTheTokenByTokenReading, UnderTheSingleByteTable) { CompareOnRandomTexts(SingleByteLengths, 2); }

}  // namespace

}  // namespace varnolt::xml
