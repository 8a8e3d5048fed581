// The table of a document's element names, probed from a slot that each
// case chooses: names that share a probe chain whatever the hash, one a
// prefix of the other, are each found as written.
#include "shared_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arena.h"

namespace varnolt::xml {

namespace {

class SharedNames : public testing::Test {
 protected:
  char* Share(size_t slot, const std::string& name) {
    return ShareName(table_, slot, name.data(), name.size(), arena_, XmlNameStore::Arena);
  }

  XmlArena arena_;
  XmlSharedNames table_;
};

// Each order of a name and its extensions, all probed from the same slot.
TEST_F(SharedNames, PrefixPairsOnOneChainStayApart) {
  const std::vector<std::vector<std::string>> orders = {
      {"taskka", "task"}, {"task", "taskka"}, {"notexp", "note", "n"}, {"t", "tki", "tk"}};
  size_t slot = 7;
  for (const std::vector<std::string>& names : orders) {
    std::vector<char*> stored;
    for (const std::string& name : names) stored.push_back(Share(slot, name));
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(std::string(stored[i]), names[i]);
      // Found again: the same stored name.
      EXPECT_EQ(Share(slot, names[i]), stored[i]) << names[i];
    }
    slot += 100;
  }
}

// A chain that begins in the last slot goes on from the first.
TEST_F(SharedNames, ChainWrapsAroundTheEnd) {
  const size_t last = XmlSharedNames::kSlots - 1;
  char* const ab = Share(last, "ab");
  char* const a = Share(last, "a");
  char* const abc = Share(last, "abc");
  EXPECT_STREQ(a, "a");
  EXPECT_STREQ(abc, "abc");
  EXPECT_EQ(Share(last, "a"), a);
  EXPECT_EQ(Share(0, "abc"), abc);
  EXPECT_EQ(Share(last, "ab"), ab);
}

// Once the table is half full, names are still made, unshared, and those
// stored before are still found.
TEST_F(SharedNames, FullTableStillGivesEveryName) {
  std::vector<char*> stored;
  for (size_t i = 0; i < XmlSharedNames::kSlots / 2; ++i) stored.push_back(Share(0, "n" + std::to_string(i)));
  char* const beyond = Share(0, "n");
  EXPECT_STREQ(beyond, "n");
  EXPECT_STREQ(Share(0, "n1"), "n1");
  EXPECT_EQ(Share(0, "n1"), stored[1]);
  EXPECT_EQ(Share(0, "n255"), stored[255]);
  EXPECT_STREQ(Share(0, "n2555"), "n2555");
}

}  // namespace

}  // namespace varnolt::xml
