// The parse of a text in parts against the parse of the whole: wherever the
// text is split and into however many parts, a parse in parts either gives
// the very tree of the parse of the whole or declines, and declines only
// where the parse of the whole found fault, or where a split falls inside
// markup; the load of a file gives every outcome of the load that parses
// it whole, errors and their places and the memory limit included.

#include "parse_in_parts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "load_in_parts.h"
#include "random_texts.h"
#include "support/buffer_of.h"
#include "support/test_file.h"
#include "support/xml_error_print.h"
#include "tree_compare.h"
#include "xml/loader.h"
#include "xml/parser.h"

namespace varnolt::xml {

namespace {

using support::BufferOf;

std::vector<size_t> CandidatesOf(const std::string& text, const CharLengthTable& table) {
  std::vector<size_t> candidates;
  for (size_t at = 0; at < text.size(); ++at) {
    if (isSplitCandidate(text.c_str(), text.size(), at, table)) candidates.push_back(at);
  }
  return candidates;
}

struct Whole {
  XmlElement document;
  XmlParseResult result;
};

Whole ParseWhole(const std::string& text, const CharLengthTable& table) {
  Whole whole;
  whole.document = parseXmlBuffer(BufferOf(text), 0, table, SIZE_MAX, &whole.result, XmlTextUse::GiveOver);
  return whole;
}

// Gives whether the parts stood; when they did, the parse of the whole
// parsed without remark and made the same tree.
bool ExpectPartsAgree(const std::string& text, const std::vector<size_t>& splits, const CharLengthTable& table,
                      const Whole& whole, size_t memoryLimit = SIZE_MAX) {
  const XmlPartsParse parts = parseXmlBufferInParts(BufferOf(text), 0, table, memoryLimit, splits, 4);
  if (!parts.parsed) {
    EXPECT_TRUE(parts.document.isNull());
    return false;
  }
  std::string where;
  for (size_t at : splits) where += std::to_string(at) + " ";
  EXPECT_EQ(whole.result.code, XmlError::NoError) << Escaped(text) << "\nsplit at " << where;
  EXPECT_EQ(TreeDifference(whole.document, parts.document), "") << Escaped(text) << "\nsplit at " << where;
  return true;
}

// Splits at each candidate alone, at every one at once, and at runs of
// neighbouring candidates up to sixteen parts. Gives how many of those stood.
size_t SplitEverywhere(const std::string& text, const CharLengthTable& table) {
  const Whole whole = ParseWhole(text, table);
  const std::vector<size_t> candidates = CandidatesOf(text, table);
  size_t stood = 0;
  for (size_t at : candidates) stood += ExpectPartsAgree(text, {at}, table, whole);
  if (!candidates.empty()) stood += ExpectPartsAgree(text, candidates, table, whole);
  for (size_t parts = 3; parts <= 16 && parts <= candidates.size() + 1; ++parts) {
    for (size_t first = 0; first + parts - 1 <= candidates.size(); first += parts - 1) {
      const std::vector<size_t> run(candidates.begin() + first, candidates.begin() + first + parts - 1);
      stood += ExpectPartsAgree(text, run, table, whole);
    }
  }
  return stood;
}

// An outline of tasks whose shape the arguments give: `depth` levels of
// nesting under each of `tops` tasks, `children` sub-tasks at the last
// level, with a note of `noteWords` words each.
std::string Outline(int tops, int depth, int children, int noteWords) {
  std::string out = "<?xml version=\"1.0\"?>\n<exchange version=\"1.2\">\n <outline>\n";
  std::string note;
  for (int i = 0; i < noteWords; ++i) note += "word ";
  for (int top = 0; top < tops; ++top) {
    for (int level = 0; level < depth; ++level) out += "<task effort=\"1.5\" name=\"t" + std::to_string(level) + "\">";
    for (int child = 0; child < children; ++child) out += "\n  <task effort=\"2\"><note>" + note + "</note></task>";
    for (int level = 0; level < depth; ++level) out += "</task>\n";
  }
  return out + " </outline>\n</exchange>\n";
}

struct ShapeCase {
  const char* name;
  std::string text;
};

// Texts whose every "<" that may begin a part is a tag's: each split
// stands, and gives the tree of the whole.
TEST(ParseInParts, GivesTheWholeTreeForEverySplitOfWellFormedShapes) {
  const ShapeCase cases[] = {
      {"deep chain", Outline(1, 40, 1, 1)},
      {"wide and flat", Outline(1, 1, 60, 0)},
      {"long texts", Outline(2, 2, 3, 200)},
      {"many tops", Outline(12, 3, 2, 2)},
      {"case and blanks of end tags", "<Root><A x='1'>t</a ><b/><B>u</B ></ROOT>"},
      {"references and escaped brackets", "<r><a v=\"x &lt; y\" w='p>q'>&amp;&#65;</a><b>&gt;&lt;</b></r>"},
      {"bare attributes and declarations", "<?xml version='1.0'?><r a b=1><c d/><e/></r>"},
      {"a forest at the top", "<a/><b>x</b> text <c><d/></c>"},
      {"text ending at a split", "<r><a>one</a>two<b>three</b>four<c/></r>"},
      {"an unclosed declaration at the end", "<r><a/></r><?end"},
  };
  for (const ShapeCase& shape : cases) {
    SCOPED_TRACE(shape.name);
    const std::vector<size_t> candidates = CandidatesOf(shape.text, Utf8Lengths);
    ASSERT_FALSE(candidates.empty());
    const Whole whole = ParseWhole(shape.text, Utf8Lengths);
    ASSERT_EQ(whole.result.code, XmlError::NoError);
    for (size_t at : candidates) EXPECT_TRUE(ExpectPartsAgree(shape.text, {at}, Utf8Lengths, whole)) << at;
    EXPECT_TRUE(ExpectPartsAgree(shape.text, candidates, Utf8Lengths, whole));
    SplitEverywhere(shape.text, Utf8Lengths);
  }
}

// A "<" with a letter inside a comment, a clear section, a declaration, a
// quoted value or a DOCTYPE is no boundary: the part before it does not end
// in content, and the parse declines; splits elsewhere stand where the
// parse of the whole finds no fault (a "<" in a declaration or a quoted
// value is one).
TEST(ParseInParts, DeclinesSplitsInsideMarkupAndAgreesElsewhere) {
  struct MarkupCase {
    const char* name;
    std::string text;
    bool wellFormed;
  };
  const MarkupCase cases[] = {
      {"comment", "<r><a/><!-- <b> <c/> --><d/></r>", true},
      {"CDATA", "<r><a/><![CDATA[ <b> <c/> ]]><d/></r>", true},
      {"DOCTYPE", "<!DOCTYPE r <b> ><r><a/><d/></r>", true},
      {"preformatted", "<r><a/><pre> <b> </PRE><d/><Script><c></Script></r>", true},
      {"processing instruction", "<r><a/><?pi <b> ?><d/></r>", false},
      {"quoted value", "<r><a v=\"<b>\"/><d/></r>", false},
  };
  for (const MarkupCase& shape : cases) {
    SCOPED_TRACE(shape.name);
    const size_t inside = shape.text.find("<b>");
    ASSERT_TRUE(isSplitCandidate(shape.text.c_str(), shape.text.size(), inside, Utf8Lengths));
    const Whole whole = ParseWhole(shape.text, Utf8Lengths);
    ASSERT_EQ(whole.result.code == XmlError::NoError, shape.wellFormed);
    EXPECT_FALSE(ExpectPartsAgree(shape.text, {inside}, Utf8Lengths, whole));
    EXPECT_EQ(ExpectPartsAgree(shape.text, {shape.text.find("<d/>")}, Utf8Lengths, whole), shape.wellFormed);
  }
}

// No split where the "<" may be the last byte of a character of several.
TEST(ParseInParts, SplitsNoCharacterOfSeveralBytes) {
  const std::string text = "<r>\xE2<a/>\xC3<b/>\xC3\xA9<c/></r>";
  const std::vector<size_t> candidates = CandidatesOf(text, Utf8Lengths);
  EXPECT_EQ(candidates, std::vector<size_t>{text.find("<c/>")});
  // Under a table of single bytes every "<" with a letter is one.
  EXPECT_EQ(CandidatesOf(text, SingleByteLengths).size(), 3u);
}

// Random markup, split everywhere, under both tables: the parts never give
// a tree other than the whole's.
TEST(ParseInParts, NeverGivesAnotherTreeForRandomText) {
  std::mt19937 random(20270104);
  for (int i = 0; i < 1500; ++i) {
    const std::string text = "<r>" + RandomText(random) + "<a>" + RandomText(random) + "</a>" + RandomText(random);
    SplitEverywhere(text, Utf8Lengths);
    SplitEverywhere(text, SingleByteLengths);
    if (HasFailure()) break;
  }
}

TEST(ParseInParts, ChoosesSplitsOfNearEqualShares) {
  const std::string text = Outline(1, 3, 400, 3);
  for (size_t parts = 1; parts <= 16; ++parts) {
    const std::vector<size_t> splits = chooseSplitPoints(text.c_str(), text.size(), parts, Utf8Lengths);
    ASSERT_EQ(splits.size(), parts - 1);
    for (size_t i = 0; i < splits.size(); ++i) {
      EXPECT_TRUE(isSplitCandidate(text.c_str(), text.size(), splits[i], Utf8Lengths));
      EXPECT_GE(splits[i], text.size() / parts * (i + 1));
      EXPECT_LT(splits[i], text.size() / parts * (i + 1) + 200);
    }
    const Whole whole = ParseWhole(text, Utf8Lengths);
    if (parts > 1) {
      EXPECT_TRUE(ExpectPartsAgree(text, splits, Utf8Lengths, whole)) << parts;
    }
  }
  // A text with no candidate after a share has fewer parts.
  const std::string sparse = "<a><b/>" + std::string(20, 'x') + "<c/>" + std::string(40, 'y');
  EXPECT_EQ(chooseSplitPoints(sparse.c_str(), sparse.size(), 4, Utf8Lengths), (std::vector<size_t>{27}));
}

struct Loaded {
  XmlLoadResult load;
  std::string tree;
};

Loaded LoadSplitAt(const std::string& path, const std::vector<size_t>& splits, size_t memoryLimit = SIZE_MAX) {
  Loaded loaded;
  loaded.load = loadXmlDocumentInParts(
      path, memoryLimit, [&splits](const char*, size_t, const CharLengthTable&) { return splits; }, 4);
  loaded.tree = Describe(loaded.load.document);
  return loaded;
}

void ExpectTheSameLoad(const Loaded& whole, const Loaded& parts, const std::string& what) {
  EXPECT_EQ(parts.load.parse.code, whole.load.parse.code) << what;
  EXPECT_EQ(parts.load.parse.line, whole.load.parse.line) << what;
  EXPECT_EQ(parts.load.parse.column, whole.load.parse.column) << what;
  EXPECT_EQ(parts.load.parse.offset, whole.load.parse.offset) << what;
  EXPECT_EQ(parts.load.tooLarge, whole.load.tooLarge) << what;
  EXPECT_TRUE(parts.tree == whole.tree) << what;
}

// Where the parts meet deep in a nesting, they would keep every element
// open there for the link, and a closing part every end tag it meets: the
// parse declines such parts, whether the nesting opens or closes across
// the split, and the load then gives the whole tree.
TEST(LoadInParts, DeclinesPartsThatMeetDeepInANesting) {
  const std::string chain = Outline(1, 6000, 1, 1);
  const std::vector<size_t> candidates = CandidatesOf(chain, Utf8Lengths);
  const size_t opening = candidates[candidates.size() / 4];
  const size_t closing = chain.find("</task>", chain.size() / 2);
  for (const std::vector<size_t>& splits :
       {std::vector<size_t>{opening}, std::vector<size_t>{opening, closing}}) {
    EXPECT_FALSE(parseXmlBufferInParts(BufferOf(chain), 0, Utf8Lengths, SIZE_MAX, splits, 4).parsed) << splits.size();
    const support::TestFile file(chain);
    const Loaded whole = LoadSplitAt(file.path(), {});
    ASSERT_EQ(whole.load.parse.code, XmlError::NoError);
    ExpectTheSameLoad(whole, LoadSplitAt(file.path(), splits), std::to_string(splits.size()) + " splits");
  }
  // A nesting of some levels at the splits, as an outline has, stands.
  const std::string outline = Outline(40, 8, 3, 2);
  const std::vector<size_t> some = CandidatesOf(outline, Utf8Lengths);
  EXPECT_TRUE(ExpectPartsAgree(outline, {some[some.size() / 3], some[2 * some.size() / 3]}, Utf8Lengths,
                               ParseWhole(outline, Utf8Lengths)));
}

// A fault in any part, and right at any split: the load gives the code,
// line and column of the load that parses the text whole.
TEST(LoadInParts, GivesTheErrorOfTheWholeParseWhereverItStands) {
  const std::string faults[] = {"&bogus;",  "</nothing>", "</>",  "<!-- open", "<x y=1<",
                                "<![CDATA[", "</task>",    "<x/ ", "\n\n&#xZZ;"};
  const std::string base = Outline(1, 3, 5, 2);
  const std::vector<size_t> candidates = CandidatesOf(base, Utf8Lengths);
  for (const std::string& fault : faults) {
    // The fault right at each candidate, which the splits are at.
    for (size_t c = 0; c < candidates.size(); ++c) {
      const std::string text = base.substr(0, candidates[c]) + fault + base.substr(candidates[c]);
      const support::TestFile file(text);
      const Loaded whole = LoadSplitAt(file.path(), {});
      ASSERT_NE(whole.load.parse.code, XmlError::NoError) << Escaped(text);
      std::vector<size_t> splits = CandidatesOf(text, Utf8Lengths);
      ExpectTheSameLoad(whole, LoadSplitAt(file.path(), splits), fault + " at " + std::to_string(candidates[c]));
      for (size_t at : splits) {
        if (at + 40 > candidates[c] && at < candidates[c] + 40)
          ExpectTheSameLoad(whole, LoadSplitAt(file.path(), {at}), fault + " split at " + std::to_string(at));
      }
    }
  }
}

// After a byte-order mark the splits count from the text, and an error is
// located in it as the parse of the whole locates it; text in UTF-16 is
// converted and parsed whole.
TEST(LoadInParts, GivesTheWholeLoadAfterAByteOrderMarkAndOfUtf16) {
  const std::string outline = Outline(2, 3, 6, 2);
  const std::string faulty = outline.substr(0, outline.size() / 2) + "\n&nope;" + outline.substr(outline.size() / 2);
  std::string utf16 = "\xFF\xFE";
  for (char c : outline) utf16 += std::string{c, 0};
  const std::string texts[] = {"\xEF\xBB\xBF" + outline, "\xEF\xBB\xBF" + faulty, utf16};
  const std::vector<size_t> splits = chooseSplitPoints(outline.c_str(), outline.size(), 5, Utf8Lengths);
  for (const std::string& text : texts) {
    const support::TestFile file(text);
    const Loaded whole = LoadSplitAt(file.path(), {});
    ExpectTheSameLoad(whole, LoadSplitAt(file.path(), splits), Escaped(text.substr(0, 40)));
  }
  // The parts of the text after the mark stand.
  XmlParseResult result;
  const XmlElement document =
      parseXmlBuffer(BufferOf(texts[0]), 3, Utf8Lengths, SIZE_MAX, &result, XmlTextUse::GiveOver);
  const XmlPartsParse parts = parseXmlBufferInParts(BufferOf(texts[0]), 3, Utf8Lengths, SIZE_MAX, splits, 4);
  ASSERT_TRUE(parts.parsed);
  EXPECT_EQ(TreeDifference(document, parts.document), "");
}

// The text ends inside an element: the warning, at the end, whichever part
// leaves the element open.
TEST(LoadInParts, WarnsAsTheWholeParseAtAnEndInsideAnElement) {
  const std::string texts[] = {"<r><a/><b>x</b><c>", "<r><a/><b><c/><d/>", "<r><a/><b/><c/></r><d>"};
  for (const std::string& text : texts) {
    const support::TestFile file(text);
    const Loaded whole = LoadSplitAt(file.path(), {});
    ASSERT_EQ(whole.load.parse.code, XmlError::UnmatchedEndTagWarning);
    for (size_t at : CandidatesOf(text, Utf8Lengths)) ExpectTheSameLoad(whole, LoadSplitAt(file.path(), {at}), text);
  }
}

// Under limits around the least that the parse of the whole needs, the load
// in parts is too large exactly where that parse is; and the parts stand
// only under limits that the parse of the whole keeps to, and do stand
// under some of them.
TEST(LoadInParts, IsTooLargeExactlyWhereTheWholeParseIs) {
  const std::string text = Outline(3, 4, 300, 4);
  const support::TestFile file(text);
  const std::vector<size_t> splits = chooseSplitPoints(text.c_str(), text.size(), 6, Utf8Lengths);
  size_t low = text.size();
  size_t high = 64 * text.size();
  ASSERT_TRUE(LoadSplitAt(file.path(), {}, high).load.succeeded());
  ASSERT_TRUE(LoadSplitAt(file.path(), {}, low).load.tooLarge);
  while (high - low > 1) {
    const size_t middle = low + (high - low) / 2;
    (LoadSplitAt(file.path(), {}, middle).load.tooLarge ? low : high) = middle;
  }
  for (size_t limit : {low - 4096, low - 1, low, high, high + 1, high + 4096, 3 * high}) {
    ExpectTheSameLoad(LoadSplitAt(file.path(), {}, limit), LoadSplitAt(file.path(), splits, limit),
                      "limit " + std::to_string(limit));
  }
  size_t stood = 0;
  for (size_t limit = low / 2; limit < 256 * high; limit += limit / 8) {
    Whole whole;
    try {
      whole.document = parseXmlBuffer(BufferOf(text), 0, Utf8Lengths, limit, &whole.result, XmlTextUse::GiveOver);
    } catch (const XmlTooLarge&) {
      EXPECT_FALSE(parseXmlBufferInParts(BufferOf(text), 0, Utf8Lengths, limit, splits, 4).parsed) << limit;
      continue;
    }
    stood += ExpectPartsAgree(text, splits, Utf8Lengths, whole, limit);
  }
  EXPECT_GT(stood, 0u);
}

}  // namespace

}  // namespace varnolt::xml
