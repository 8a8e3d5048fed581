// The count of the memory that a parse holds, against its limit: a block
// that brings the whole to the limit exactly is taken, a list that grows is
// counted with its old block and the new one together, and a staging stack
// that shrinks gives its pages back to the count.
#include "memory_budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "staging_stack.h"
#include "text_edits.h"

namespace varnolt::xml {

namespace {

TEST(XmlMemoryBudget, TakesBlocksUpToTheLimitExactly) {
  XmlMemoryBudget budget(100);
  budget.take(60);
  EXPECT_NO_THROW(budget.take(40));
  EXPECT_THROW(budget.take(1), XmlTooLarge);
  // The refused byte was not counted.
  budget.giveBack(40);
  EXPECT_NO_THROW(budget.take(40));
  EXPECT_THROW(budget.take(1), XmlTooLarge);
}

// A full list of edits whose block the budget holds already, as the parse
// of a stream with many edits has it, under a limit with room or one byte
// short of room for its block and the doubled one at once.
TEST(PushCounted, GrowsOnlyWithRoomForTheOldBlockAndTheNewTogether) {
  for (const bool room : {true, false}) {
    std::vector<XmlTextEdit> edits;
    edits.reserve(32);
    edits.resize(edits.capacity());
    const size_t block = edits.capacity() * sizeof(XmlTextEdit);
    XmlMemoryBudget budget(3 * block - (room ? 0 : 1));
    budget.take(block);
    if (room) {
      EXPECT_NO_THROW(PushCounted(edits, XmlTextEdit{1, 2, 3, 4}, budget));
      EXPECT_EQ(edits.size() * sizeof(XmlTextEdit), block + sizeof(XmlTextEdit));
      // The old block went back once the entries had moved.
      EXPECT_NO_THROW(budget.take(block));
      EXPECT_THROW(budget.take(1), XmlTooLarge);
    } else {
      EXPECT_THROW(PushCounted(edits, XmlTextEdit{1, 2, 3, 4}, budget), XmlTooLarge);
      EXPECT_EQ(edits.size() * sizeof(XmlTextEdit), block);
    }
  }
}

// A stack that grows to a megabyte, a buffer mapped from the system, and
// shrinks to nothing, again and again, under a limit that holds its buffer
// and the growth into it but not two full buffers: each round fits only if
// the pages that the shrinking gave back left the count as well.
TEST(XmlStagingStack, ShrinkingGivesItsPagesBackToTheCount) {
  constexpr size_t kEntries = size_t{1} << 17;
  XmlMemoryBudget budget(2 * kEntries * sizeof(uint64_t) - 1);
  XmlStagingStack<uint64_t> stack(budget);
  const auto fill = [&stack] {
    for (uint64_t entry = 0; entry < kEntries; ++entry) stack.push_back(entry);
  };
  for (int round = 0; round < 3; ++round) {
    ASSERT_NO_THROW(fill()) << "round " << round;
    EXPECT_EQ(stack.data()[kEntries - 1], kEntries - 1);
    stack.truncate(0);
  }
}

}  // namespace

}  // namespace varnolt::xml
