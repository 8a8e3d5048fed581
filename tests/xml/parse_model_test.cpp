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
#include "random_texts.h"
#include "references.h"
#include "scanner.h"
#include "support/xml_error_print.h"
#include "xml/errors.h"
#include "xml/input_buffer.h"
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

void CompareOnRandomTexts(const CharLengthTable& table, uint32_t seed) {
  std::mt19937 random(seed);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomText(random);
    const Outcome expected = ParseByModel(text.c_str(), table);
    XmlParseResult result;
    const XmlElement document = parseXmlText(text.c_str(), table, &result);
    ASSERT_EQ(Describe(document), expected.tree) << Escaped(text);
    ASSERT_EQ(result.code, expected.result.code) << Escaped(text);
    ASSERT_EQ(result.line, expected.result.line) << Escaped(text);
    ASSERT_EQ(result.column, expected.result.column) << Escaped(text);
  }
}

// The parse of a text given over to the document, where strings move and
// references decode to the front, against the parse that keeps the text in
// place: the same tree, code and error offset.
void CompareTextUses(const std::string& text, const CharLengthTable& table) {
  XmlParseResult kept;
  const XmlElement document = parseXmlText(text.c_str(), table, &kept);
  InputBuffer buffer;
  ASSERT_TRUE(buffer.reserve(text.size()));
  std::memcpy(buffer.data(), text.data(), text.size());
  buffer.resize(text.size());
  XmlParseResult given;
  const XmlElement handed = parseXmlBuffer(std::move(buffer), 0, table, SIZE_MAX, &given, XmlTextUse::GiveOver);
  ASSERT_EQ(Describe(handed), Describe(document)) << Escaped(text);
  ASSERT_EQ(given.code, kept.code) << Escaped(text);
  ASSERT_EQ(given.offset, kept.offset) << Escaped(text);
}

// The parse of a buffer whose text ends at a zero byte before the buffer's
// own, with markup and text after it that the scans' blocks reach into,
// against the parse of the text alone: the same tree, code and error place
// for either use of the text.
void CompareZeroEndedText(const std::string& text, const CharLengthTable& table) {
  const std::string bytes =
      text + std::string(1, '\0') + "</r>&amp; caf\xC3\xA9 <b>r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC</b>";
  XmlParseResult alone;
  const XmlElement document = parseXmlText(text.c_str(), table, &alone);
  for (const XmlTextUse use : {XmlTextUse::KeepInPlace, XmlTextUse::GiveOver}) {
    InputBuffer buffer;
    ASSERT_TRUE(buffer.reserve(bytes.size()));
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    buffer.resize(bytes.size());
    XmlParseResult result;
    const XmlElement parsed = parseXmlBuffer(std::move(buffer), 0, table, SIZE_MAX, &result, use);
    ASSERT_EQ(Describe(parsed), Describe(document)) << Escaped(text);
    ASSERT_EQ(result.code, alone.code) << Escaped(text);
    ASSERT_EQ(result.offset, alone.offset) << Escaped(text);
    if (use == XmlTextUse::KeepInPlace) {
      ASSERT_EQ(result.line, alone.line) << Escaped(text);
      ASSERT_EQ(result.column, alone.column) << Escaped(text);
    }
  }
}

void CompareWithModel(const std::string& text, const CharLengthTable& table) {
  const Outcome expected = ParseByModel(text.c_str(), table);
  XmlParseResult result;
  const XmlElement document = parseXmlText(text.c_str(), table, &result);
  ASSERT_EQ(Describe(document), expected.tree) << Escaped(text);
  ASSERT_EQ(result.code, expected.result.code) << Escaped(text);
  ASSERT_EQ(result.line, expected.result.line) << Escaped(text);
  ASSERT_EQ(result.column, expected.result.column) << Escaped(text);
  CompareTextUses(text, table);
}

// UTF-8 where "q" starts a character of three bytes: bytes below 0x80 are
// not all characters of their own, and the scans go by bytes and words.
// The model reads such a table otherwise than the parser in a few places,
// so only the two uses of the text are compared under it.
CharLengthTable MakeLongQLengths() {
  CharLengthTable table = Utf8Lengths;
  table.lengths[static_cast<unsigned char>('q')] = 3;
  return table;
}

// UTF-8 where 0xC3 starts a character of four bytes, more than its high
// bits say: the text's scan may not step over such characters a block at a
// time.
CharLengthTable MakeLongC3Lengths() {
  CharLengthTable table = Utf8Lengths;
  table.lengths[0xC3] = 4;
  return table;
}

// The scans read blocks of up to sixteen bytes before the terminator. Each
// shape is moved byte by byte across two block boundaries, inside an
// element and against the end of the text, so that its multi-byte
// characters, a "<" or a quote right after a lead byte, the ends of names
// and values and the blanks of indentation stand at every place of a block.
// The shapes that begin with text carry on the run of the "p"s before them,
// whose scan so meets each of their bytes at every place of its blocks.
// Under UTF-8 that scan steps over whole blocks of text with their
// multi-byte characters, up to a lead byte that takes a "<", a "&" or a
// blank, a character that goes on past the block, or a block of high bytes
// only that ends in a lead byte. A buffer's text may end at a zero byte
// before the buffer does, inside a block of each scan.
TEST(ParseAgreesWithTheTokenByTokenReading, WhereverTheBlocksOfTheScansEnd) {
  const char* const shapes[] = {
      "<a>caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9 &amp; na\xC3\xAFve&#13;\xC3\xA9</a>",
      "<a>x\xC3<y>\xE2\x82<</y></a>",
      "<a v=\"\xE2\x82\xAC\xE2\x82\" w='\xC3'>t\xC3 </a>",
      "<a>\n                       <b/>\n\t  \r <c>  </c>\n    </a>",
      "<a n\xC3\xA9me=\"1\" \xC3=x b/c=d/>",
      "<a v=\"x&amp;y\xC3\xA9&lt;\" w=\"\xC3&amp;\">",
      "<a>text q&amp;q \xC3",
      "<a v=\"abc\xE2\x82",
      "<qq qa=\"q\"q>qq q&amp;q</qq>",
      "<a>fin \xE2",
      "\xF0\x9F\x98\x80 caf\xC3\xA9 \xF0\x9F< x \xC3\xA9  <a/>",
      "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xC3<b/> x",
      "na\xC3\xAFve \xE2  <b>y\xA9 \x80\xC3\xA9 \t\xF5  <c/>\xC3&amp;\xE2&amp; \xF0&lt;&gt;\xC3\xA9&amp;</b>",
  };
  const CharLengthTable longQLengths = MakeLongQLengths();
  const CharLengthTable longC3Lengths = MakeLongC3Lengths();
  for (const char* shape : shapes) {
    for (size_t shift = 0; shift <= 34; ++shift) {
      const std::string inElement = "<r>" + std::string(shift, 'p') + shape + "</r>";
      const std::string atEnd = std::string(shift, ' ') + shape;
      for (const CharLengthTable* table : {&Utf8Lengths, &SingleByteLengths, &longC3Lengths}) {
        CompareWithModel(inElement, *table);
        CompareWithModel(atEnd, *table);
      }
      CompareTextUses(inElement, longQLengths);
      CompareTextUses(atEnd, longQLengths);
      for (const CharLengthTable* table : {&Utf8Lengths, &SingleByteLengths, &longC3Lengths, &longQLengths}) {
        CompareZeroEndedText(inElement, *table);
        CompareZeroEndedText(atEnd, *table);
      }
    }
  }
}

TEST(ParseAgreesWithTheTokenByTokenReading, UnderTheUtf8Table) { CompareOnRandomTexts(Utf8Lengths, 1); }

TEST(ParseAgreesWithTheTokenByTokenReading, UnderTheSingleByteTable) { CompareOnRandomTexts(SingleByteLengths, 2); }

}  // namespace

}  // namespace varnolt::xml
