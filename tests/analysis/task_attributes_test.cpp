// The one-pass reading of a task's three attributes against valueOf, the
// look-up it replaces: on a table of start tags, and on documents of random
// tasks read by one reader, whose names the document keeps where they stand
// or shares once the text is given over.
#include "analysis/task_attributes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "xml/input_buffer.h"
#include "xml/parser.h"

namespace varnolt::analysis {

namespace {

using xml::XmlElement;
using xml::XmlTextUse;

std::string Shown(const char* value) { return value == nullptr ? "(none)" : std::string("\"") + value + "\""; }

// Each task of the document, read by one reader, against valueOf.
void ExpectTheValuesOfValueOf(const XmlElement& document) {
  TaskAttributeReader reader;
  for (int32_t index = 0; index < document.childCount(); ++index) {
    const XmlElement task = document.childAt(index);
    const TaskAttributes read = reader.read(task);
    EXPECT_EQ(Shown(read.effort), Shown(task.valueOf("effort"))) << index;
    EXPECT_EQ(Shown(read.importance), Shown(task.valueOf("importance"))) << index;
    EXPECT_EQ(Shown(read.completed), Shown(task.valueOf("completed"))) << index;
  }
}

XmlElement Parsed(const std::string& text, XmlTextUse use) {
  xml::InputBuffer buffer;
  EXPECT_TRUE(buffer.reserve(text.size()));
  std::memcpy(buffer.data(), text.data(), text.size());
  buffer.resize(text.size());
  xml::XmlParseResult result;
  XmlElement document = xml::parseXmlBuffer(std::move(buffer), 0, xml::Utf8Lengths, SIZE_MAX, &result, use);
  EXPECT_EQ(result.code, xml::XmlError::NoError) << text;
  return document;
}

TEST(TaskAttributes, AreTheValuesThatValueOfFindsInEachStartTag) {
  const std::string document =
      "<outline>"
      "<task effort='1' importance='2' completed='2026-01-01T00:00:00'/>"
      "<task completed='c' importance='i' effort='e'/>"
      "<task EFFORT='upper' Effort='second'/>"
      "<task effort importance='after a bare one' effort='later'/>"
      "<task id='7' efforts='no' complete='no' importances='no'/>"
      "<task/>"
      "<task effort='' importance=''/>"
      "<task ImPoRtAnCe='mixed' COMPLETED='x'/>"
      "</outline>";
  ExpectTheValuesOfValueOf(Parsed(document, XmlTextUse::KeepInPlace));
  ExpectTheValuesOfValueOf(Parsed(document, XmlTextUse::GiveOver));
}

// Names of every case and near misses, bare or valued, repeated in any order.
TEST(TaskAttributes, AreTheValuesThatValueOfFindsInRandomTasks) {
  const char* const names[] = {"effort", "Effort", "EFFORT", "importance", "IMPORTANCE", "completed",
                               "Completed", "effor", "efforts", "complete", "id", "e"};
  std::mt19937 random(20261227);
  std::uniform_int_distribution<size_t> nameOf(0, sizeof names / sizeof names[0] - 1);
  std::uniform_int_distribution<int> attributeCount(0, 6);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int round = 0; round < 20; ++round) {
    std::string document = "<outline>";
    for (int task = 0; task < 500; ++task) {
      document += "<task";
      for (int count = attributeCount(random); count > 0; --count) {
        document += std::string(" ") + names[nameOf(random)];
        if (coin(random) != 0) document += "='" + std::to_string(task) + "-" + std::to_string(count) + "'";
      }
      document += "/>";
    }
    document += "</outline>";
    ExpectTheValuesOfValueOf(Parsed(document, XmlTextUse::KeepInPlace));
    ExpectTheValuesOfValueOf(Parsed(document, XmlTextUse::GiveOver));
  }
}

}  // namespace

}  // namespace varnolt::analysis
