/*
 * Checks what an element handle gives for lookups by name and by index, and how handles share the
 * counted records behind them. The lookup tests read one small document that the fixture parses
 * anew for each test. The sharing tests look past the handle, through CountOf and ParentOf, at the
 * reference count and the parent pointer, because a wrong count would not show in the values read.
 */
#include "xml/element.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "element_access.h"
#include "element_data.h"
#include "xml/parser.h"

namespace varnolt::xml {

namespace {

int32_t CountOf(const XmlElement& element) { return XmlElementAccess::recordOf(element)->referenceCount; }

const XmlElementData* ParentOf(const XmlElement& element) { return XmlElementAccess::recordOf(element)->parentData; }

class ElementLookups : public testing::Test {
 protected:
  // The two items differ in case and id, and only the first note has a text, so a lookup that
  // takes the wrong one of two matches is noticed. The word top stands after the children but is a
  // text of doc, not a child.
  const XmlElement document = parseXmlText(
      "<doc><Item id='1' flag ID='x'/><item id='2'/><note>first</note><note/>top</doc>", Utf8Lengths);
};

TEST_F(ElementLookups, ChildNamedIgnoresCaseAndTakesTheFirst) {
  EXPECT_STREQ(document.childNamed("ITEM").valueOf("id"), "1");
  EXPECT_STREQ(document.childNamed("note").textAt(0), "first");
  EXPECT_TRUE(document.childNamed("missing").isNull());
}

TEST_F(ElementLookups, ChainOnAMissingChildEndsInTheNullHandle) {
  // Each lookup after the first runs on a null handle, so callers can chain names and test only
  // the end.
  const XmlElement end = document.childNamed("missing").childNamed("doc").childNamed("item");
  EXPECT_TRUE(end.isNull());
  EXPECT_EQ(end.childCount(), 0);
  EXPECT_EQ(end.textCount(), 0);
  EXPECT_EQ(end.tagName(), nullptr);
  EXPECT_EQ(end.valueOf("id"), nullptr);
  EXPECT_EQ(end.textAt(0), nullptr);
  EXPECT_TRUE(end.childAt(0).isNull());
}

TEST_F(ElementLookups, ValueOfIsAbsentForMissingAndBareAttributes) {
  const XmlElement item = document.childAt(0);
  EXPECT_STREQ(item.valueOf("Id"), "1");  // the first of id and ID
  EXPECT_EQ(item.valueOf("flag"), nullptr);
  EXPECT_EQ(item.valueOf("size"), nullptr);
}

TEST_F(ElementLookups, IndexesOutsideTheListsGiveNothing) {
  EXPECT_EQ(document.childCount(), 4);
  EXPECT_STREQ(document.childAt(0).tagName(), "Item");
  EXPECT_STREQ(document.childAt(3).tagName(), "note");
  EXPECT_TRUE(document.childAt(-1).isNull());
  EXPECT_TRUE(document.childAt(4).isNull());
  // The second note exists but holds no text, which reads the same as an index past the end.
  EXPECT_EQ(document.childAt(3).textAt(0), nullptr);
  EXPECT_STREQ(document.textAt(0), "top");
  EXPECT_EQ(document.textAt(1), nullptr);
  EXPECT_EQ(document.textAt(-1), nullptr);
}

// The lookups without handles and the attributes one by one, in and beyond
// the lists, and on the null handle.
TEST_F(ElementLookups, ChildNamesAndAttributesByIndex) {
  EXPECT_STREQ(document.childTagName(0), "Item");
  EXPECT_STREQ(document.childTagName(3), "note");
  EXPECT_EQ(document.childTagName(4), nullptr);
  EXPECT_EQ(document.childTagName(-1), nullptr);
  const XmlElement item = document.childAt(0);
  ASSERT_EQ(item.attributeCount(), 3);
  EXPECT_STREQ(item.attributeAt(0).name, "id");
  EXPECT_STREQ(item.attributeAt(0).value, "1");
  EXPECT_STREQ(item.attributeAt(1).name, "flag");
  EXPECT_EQ(item.attributeAt(1).value, nullptr);
  EXPECT_STREQ(item.attributeAt(2).value, "x");
  EXPECT_EQ(item.attributeAt(3).name, nullptr);
  EXPECT_EQ(item.attributeAt(-1).name, nullptr);
  // Attribute 2 is written ID, so the match ignores case; the next check shows that the whole name
  // has to match, not just its beginning.
  EXPECT_TRUE(item.attributeIsNamed(2, "Id"));
  EXPECT_FALSE(item.attributeIsNamed(1, "flags"));
  EXPECT_FALSE(item.attributeIsNamed(3, "id"));
  const XmlElement none;
  EXPECT_EQ(none.attributeCount(), 0);
  EXPECT_EQ(none.attributeAt(0).name, nullptr);
  EXPECT_FALSE(none.attributeIsNamed(0, "id"));
  EXPECT_EQ(none.childTagName(0), nullptr);
}

TEST(ElementRoot, HasNoNameWhenTheTopLevelHoldsMore) {
  const XmlElement root = parseXmlText("<a/><b/>", Utf8Lengths);
  EXPECT_FALSE(root.isNull());
  EXPECT_EQ(root.tagName(), nullptr);
  EXPECT_EQ(root.childCount(), 2);
}

TEST(ElementRoot, ReplacedByItsOnlyChildLeavesItWithoutParent) {
  const XmlElement document = parseXmlText("<a/>", Utf8Lengths);
  // The parsed root held a as its only child and was dropped; a parent pointer left behind would
  // point to a released record, and a reference left behind would make the count 2.
  EXPECT_EQ(ParentOf(document), nullptr);
  EXPECT_EQ(CountOf(document), 1);
}

TEST(ElementSharing, CopiesCountAndMovesLeaveTheSourceNull) {
  XmlElement first = parseXmlText("<a><b/></a>", Utf8Lengths);
  XmlElement second = first;
  EXPECT_EQ(CountOf(first), 2);
  // A move hands the reference over, so the count stays at 2 and the source reads as null.
  XmlElement third = std::move(second);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(CountOf(first), 2);
  second = std::move(third);
  EXPECT_TRUE(third.isNull());
  EXPECT_EQ(CountOf(first), 2);
  second = XmlElement();
  EXPECT_EQ(CountOf(first), 1);
}

TEST(ElementSharing, AssignmentToItselfOrToTheSameDataKeepsTheData) {
  XmlElement document = parseXmlText("<a x='1'/>", Utf8Lengths);
  XmlElement& alias = document;
  document = alias;
  EXPECT_EQ(CountOf(document), 1);
  // A move that emptied its source after taking the data, or released its target first, would lose
  // the only reference here.
  document = std::move(alias);
  EXPECT_EQ(CountOf(document), 1);
  XmlElement other = document;
  // Both handles hold the same record already, so the reference given up and the one taken must
  // cancel out at 2.
  document = other;
  EXPECT_EQ(CountOf(document), 2);
  other = document;
  EXPECT_STREQ(document.valueOf("x"), "1");
  EXPECT_EQ(CountOf(document), 2);
}

TEST(ElementSharing, ChildKeptAfterTheDocumentIsReleasedStaysWhole) {
  XmlElement kept;
  XmlElement grandchild;
  {
    const XmlElement document = parseXmlText("<doc><a x='1'>text<b/><!--c--></a><c/></doc>", Utf8Lengths);
    kept = document.childAt(0);
    grandchild = kept.childAt(0);
    // One reference belongs to the document's list of children, the other to the handle.
    EXPECT_EQ(CountOf(kept), 2);
  }
  EXPECT_EQ(CountOf(kept), 1);
  EXPECT_EQ(ParentOf(kept), nullptr);
  EXPECT_STREQ(kept.tagName(), "a");
  EXPECT_STREQ(kept.valueOf("x"), "1");
  EXPECT_STREQ(kept.textAt(0), "text");
  EXPECT_STREQ(XmlElementAccess::recordOf(kept)->clearList()[0].content, "c");
  EXPECT_EQ(kept.childCount(), 1);
  // The link to a parent lasts as long as the parent's record: kept holds that record now, and
  // releasing it on the next line has to clear the pointer in the grandchild.
  EXPECT_EQ(ParentOf(grandchild), XmlElementAccess::recordOf(kept));
  kept = XmlElement();
  EXPECT_EQ(ParentOf(grandchild), nullptr);
  EXPECT_STREQ(grandchild.tagName(), "b");
}

}  // namespace

}  // namespace varnolt::xml
