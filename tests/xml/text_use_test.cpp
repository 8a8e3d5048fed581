// A parse that gives its text over to the document against one that keeps
// the text in place: the same tree, code and error offset for any text, and
// the error located in the text as it was read; documents long enough to
// give memory back on the way, or whose records outgrow the text; and the
// memory that an outline takes then.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "describe.h"
#include "random_texts.h"
#include "support/address_sanitizer.h"
#include "support/buffer_of.h"
#include "support/xml_error_print.h"
#include "xml/errors.h"
#include "xml/input_buffer.h"
#include "xml/parser.h"

namespace varnolt::xml {

namespace {

using support::BufferOf;

constexpr size_t kMegabyte = 1024 * 1024;

struct Parsed {
  std::string tree;
  XmlParseResult result;
};

Parsed Parse(const std::string& text, const CharLengthTable& table, XmlTextUse use) {
  Parsed parsed;
  parsed.tree = Describe(parseXmlBuffer(BufferOf(text), 0, table, SIZE_MAX, &parsed.result, use));
  return parsed;
}

// Both parses of the text agree; the one that gave its text over leaves the
// error for its caller to locate, which finds it where the other did.
void ExpectTheSameDocument(const std::string& text, const CharLengthTable& table) {
  const Parsed kept = Parse(text, table, XmlTextUse::KeepInPlace);
  const Parsed given = Parse(text, table, XmlTextUse::GiveOver);
  ASSERT_EQ(given.tree, kept.tree) << Escaped(text.substr(0, 200));
  ASSERT_EQ(given.result.code, kept.result.code) << Escaped(text.substr(0, 200));
  ASSERT_EQ(given.result.offset, kept.result.offset) << Escaped(text.substr(0, 200));
  ASSERT_EQ(given.result.line, 0);
  ASSERT_EQ(given.result.column, 0);
  if (kept.result.code == XmlError::NoError) return;
  const XmlTextPosition place = locateError(text.c_str(), given.result.offset, table);
  ASSERT_EQ(place.line, kept.result.line) << Escaped(text.substr(0, 200));
  ASSERT_EQ(place.column, kept.result.column) << Escaped(text.substr(0, 200));
}

TEST(GivingTheTextOver, ChangesNoDocumentOfRandomTextUnderEitherTable) {
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomText(random);
    ExpectTheSameDocument(text, round % 2 == 0 ? Utf8Lengths : SingleByteLengths);
  }
}

// An outline over `megabytes`, long enough for the parse to pass text enough
// to give some of it back: branches of tasks six deep, indented by level,
// with names, notes, references and a clear section now and then.
std::string Outline(size_t megabytes, const std::string& tail) {
  std::string text = "<?xml version=\"1.0\"?>\n<outline>\n";
  // Whole branches only, so that the tail follows the last of them.
  for (int i = 0; i % 6 != 0 || text.size() < megabytes * kMegabyte; ++i) {
    const int depth = i % 6;
    const std::string indent(2 * depth + 4, ' ');
    text += indent + "<task effort=\"" + std::to_string(i % 7) + ".250000\" importance=" + std::to_string(i % 5);
    if (i % 3 == 0) text += " completed='2026-02-0" + std::to_string(i % 9 + 1) + "T10:15:00'";
    text += ">\n" + indent + "  <name>Task " + std::to_string(i) + " of R&amp;D: measure, order and check</name>\n";
    if (i % 2 == 0) {
      text += indent + "  <note>Plan the benches, wire the lamps and paint the door&#13;then clean, test and archive " +
              "the caf\xC3\xA9's r\xC3\xA9sum\xC3\xA9</note>\n";
    }
    if (i % 1000 == 0) text += indent + "  <![CDATA[<kept as it is>]]>\n";
    if (depth == 5) {
      for (int level = depth; level >= 0; --level) text += std::string(2 * level + 4, ' ') + "</task>\n";
    }
  }
  return text + tail;
}

TEST(GivingTheTextOver, ChangesNoDocumentOfAnOutlineThatGivesMemoryBack) {
  ExpectTheSameDocument(Outline(12, "</outline>\n"), Utf8Lengths);
}

TEST(GivingTheTextOver, LocatesAnErrorAtTheEndOfALongText) {
  ExpectTheSameDocument(Outline(6, "<task><name>last</name></task>\n</outline>\n</"), Utf8Lengths);
  ExpectTheSameDocument(Outline(6, "</other>\n"), Utf8Lengths);
}

// Records of empty elements take far more than their bytes of text: the
// document goes on into pages of its own once the text is taken.
TEST(GivingTheTextOver, ChangesNoDocumentWhoseRecordsOutgrowTheText) {
  std::string text = "<r>";
  for (int i = 0; i < 300000; ++i) text += i % 10 == 0 ? "<a b=\"" + std::to_string(i) + "\"/>" : "<a/>";
  ExpectTheSameDocument(text + "</r>", Utf8Lengths);
}

size_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmHWM:") == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

// The buffer and the document together, from before the buffer is filled
// to after the parse: with the text kept in place the records alone add
// more than two thirds of its size.
TEST(GivingTheTextOver, OutlineTakesLittleMoreThanItsText) {
  const std::string text = Outline(24, "</outline>\n");
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const size_t before = PeakResidentBytes();
  {
    XmlParseResult result;
    const XmlElement document =
        parseXmlBuffer(BufferOf(text), 0, Utf8Lengths, SIZE_MAX, &result, XmlTextUse::GiveOver);
    ASSERT_EQ(result.code, XmlError::NoError);
  }
  const size_t growth = PeakResidentBytes() - before;
#ifndef VARNOLT_UNDER_ASAN
  EXPECT_LT(growth, text.size() * 14 / 10) << "peak grew by " << growth / kMegabyte << " MB";
#else
  (void)growth;
#endif
}

// A mapped buffer gives back whole pages inside the span only, and a buffer
// on the heap keeps everything.
TEST(InputBufferRelease, GivesBackPagesInsideTheSpanOnly) {
  const auto filled = [](size_t size) {
    InputBuffer buffer;
    EXPECT_TRUE(buffer.reserve(size));
    std::memset(buffer.data(), 'x', size);
    buffer.resize(size);
    return buffer;
  };
  InputBuffer mapped = filled(16 * kMegabyte);
  const size_t from = kMegabyte + 5;
  const size_t to = 15 * kMegabyte - 3;
  mapped.releaseBytes(from, to);
  size_t zeros = 0;
  for (size_t at = 0; at < mapped.size(); ++at) {
    if (at < from || at >= to) {
      ASSERT_EQ(mapped.data()[at], 'x') << at;
    } else if (mapped.data()[at] == 0) {
      ++zeros;
    }
  }
  // Any span of 4 MB holds a whole huge page's stretch, however it lies.
  EXPECT_GE(zeros, 2 * kMegabyte);
  EXPECT_EQ(mapped.data()[mapped.size()], 0);

  InputBuffer small = filled(4096);
  small.releaseBytes(0, 4096);
  EXPECT_EQ(std::string(small.data(), small.size()), std::string(4096, 'x'));
}

}  // namespace

}  // namespace varnolt::xml
