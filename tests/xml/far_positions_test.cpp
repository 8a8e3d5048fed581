// Positions past 2^31, in a line longer than 2 GiB or past the 2^31st
// line, are counted and reported in full. The long spans below are zero
// bytes of pages that are read but never written: they take address space,
// not memory.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "references.h"
#include "scanner.h"
#include "text_edits.h"
#include "xml/char_lengths.h"
#include "xml/loader.h"

namespace varnolt::xml {

namespace {

constexpr int64_t kTwoToThe31 = int64_t{1} << 31;

// Zero bytes, of which only the pages written at the end take memory.
class ZeroPages {
 public:
  explicit ZeroPages(size_t size) : size_(size) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    bytes_ = pages == MAP_FAILED ? nullptr : static_cast<char*>(pages);
  }
  ~ZeroPages() {
    if (bytes_ != nullptr) munmap(bytes_, size_);
  }
  ZeroPages(const ZeroPages&) = delete;
  ZeroPages& operator=(const ZeroPages&) = delete;
  char* bytes() const { return bytes_; }

 private:
  size_t size_;
  char* bytes_;
};

// Past 2^31 characters of one line, the walk over the text counts on.
TEST(FarPositions, ColumnOfALineLongerThan2GiB) {
  const size_t offset = static_cast<size_t>(kTwoToThe31) + 10;
  const ZeroPages text(offset + 4096);
  ASSERT_NE(text.bytes(), nullptr);
  const XmlTextPosition place = LocateInEditedText(text.bytes(), offset, {}, Utf8Lengths.lengths);
  EXPECT_EQ(place.line, 1);
  EXPECT_EQ(place.column, kTwoToThe31 + 11);
}

// A span decoded in place counts its bytes before the first reference as
// the walk would, past 2^31 as well: the edit carries that count.
TEST(FarPositions, InPlaceDecodingOfASpanLongerThan2GiB) {
  const size_t plainBytes = static_cast<size_t>(kTwoToThe31) + 100;
  const char tail[] = "&#10;x";
  const size_t length = plainBytes + std::strlen(tail);
  const ZeroPages text(length + 4096);
  ASSERT_NE(text.bytes(), nullptr);
  std::memcpy(text.bytes() + plainBytes, tail, std::strlen(tail));
  XmlScanner scanner(text.bytes(), Utf8Lengths);
  const XmlInPlaceDecoding decoded = decodeReferencesInPlace(text.bytes(), length, plainBytes, scanner);
  ASSERT_NE(decoded.end, nullptr);
  ASSERT_TRUE(decoded.edited);
  EXPECT_EQ(decoded.edit.start, 0u);
  EXPECT_EQ(decoded.edit.lines, 0);
  EXPECT_EQ(decoded.edit.columns, static_cast<int64_t>(length));
}

struct EditedCase {
  const char* name;
  const char* text;
  size_t offset;
  std::vector<XmlTextEdit> edits;
  int64_t line;
  int64_t column;
};

void PrintTo(const EditedCase& edited, std::ostream* os) { *os << edited.name; }

class FarEdits : public testing::TestWithParam<EditedCase> {};

// The counts that edits of long spans carry go into the position whole.
TEST_P(FarEdits, GoIntoThePositionWhole) {
  const EditedCase& expected = GetParam();
  const XmlTextPosition place =
      LocateInEditedText(expected.text, expected.offset, expected.edits, Utf8Lengths.lengths);
  EXPECT_EQ(place.line, expected.line);
  EXPECT_EQ(place.column, expected.column);
}

INSTANTIATE_TEST_SUITE_P(
    FarPositions, FarEdits,
    testing::Values(
        EditedCase{"ColumnsPast2To31", "ab\0\0\0cd", 7, {{2, 5, 0, 3 * kTwoToThe31}}, 1, 3 * kTwoToThe31 + 5},
        EditedCase{"LinesPast2To31", "ab\0\0\0cd", 7, {{2, 5, 2 * kTwoToThe31, 4}}, 2 * kTwoToThe31 + 1, 7},
        EditedCase{"TwoEditsAddUp",
                   "a\0\0b\0\0c",
                   7,
                   {{1, 3, 0, kTwoToThe31 - 1}, {4, 6, 0, kTwoToThe31 - 1}},
                   1,
                   2 * kTwoToThe31 + 2},
        EditedCase{"LineBreakAfterAFarColumn", "a\0\0\nbc", 6, {{1, 3, 0, 3 * kTwoToThe31}}, 2, 3}),
    [](const testing::TestParamInfo<EditedCase>& info) { return std::string(info.param.name); });

TEST(FarPositions, MessageNamesTheWholePosition) {
  XmlLoadResult load;
  load.parse = {XmlError::UnmatchedEndTag, 3 * kTwoToThe31, 5 * kTwoToThe31};
  EXPECT_EQ(describeLoadFailure("big.xml", load),
            "XML Parsing errorXML Parsing error inside file 'big.xml'.\n"
            "Error: Unmatched end tag\n"
            "At line 6442450944, column 10737418240.\n");
}

}  // namespace

}  // namespace varnolt::xml
