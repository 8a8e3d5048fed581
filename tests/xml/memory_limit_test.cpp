/*
 * Checks the memory limit read from control groups, and the default limit taken on the running
 * machine. Each table entry is written out as a small folder tree, and cgroupMemoryLimit is given
 * that tree's root with a membership text, so these cases do not depend on the groups of the host.
 * The default is tested against the real machine, so only bounds are checked there.
 */
#include "xml/memory_limit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/file_tree.h"

namespace varnolt::xml {

namespace {

// A folder standing for /sys/fs/cgroup, with the limit files of a few groups.
using CgroupTree = support::FileTree;

struct GroupCase {
  // Also becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters and digits.
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // path below the root, text
  std::string membership;                                   // as in /proc/self/cgroup
  // SIZE_MAX stands for no limit found.
  size_t limit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GroupCase.
void PrintTo(const GroupCase& group, std::ostream* os) { *os << group.name; }

// WithParamInterface adds only the parameter, as the test base already comes through CgroupTree;
// TestWithParam would bring in a second one.
class CgroupLimit : public CgroupTree, public testing::WithParamInterface<GroupCase> {};

TEST_P(CgroupLimit, IsTheSmallestOnTheWayUp) {
  for (const auto& [path, text] : GetParam().files) Put(path, text);
  EXPECT_EQ(cgroupMemoryLimit(GetParam().membership, root()), GetParam().limit);
}

// A "max" in the child leaves the parent's 536870912 to decide, and a group folder that is missing
// still leads up to the root's file. The huge first-version number, 2^63 - 4096, comes back as it
// is and is not turned into SIZE_MAX. With an empty membership not even the root's 1024 is used.
INSTANTIATE_TEST_SUITE_P(
    Hierarchies, CgroupLimit,
    testing::Values(
        GroupCase{"UnifiedWithoutLimit", {{"/user.slice/run/memory.max", "max\n"}}, "0::/user.slice/run\n", SIZE_MAX},
        GroupCase{"UnifiedOwnLimit", {{"/user.slice/run/memory.max", "1073741824\n"}}, "0::/user.slice/run\n",
                  1073741824},
        GroupCase{"UnifiedParentSmaller",
                  {{"/user.slice/memory.max", "536870912\n"}, {"/user.slice/run/memory.max", "1073741824\n"}},
                  "0::/user.slice/run\n",
                  536870912},
        GroupCase{"UnifiedParentLimitChildMax",
                  {{"/user.slice/memory.max", "536870912\n"}, {"/user.slice/run/memory.max", "max\n"}},
                  "0::/user.slice/run\n",
                  536870912},
        // Inside a container the group's own folder is the mount's root.
        GroupCase{"UnifiedGroupNotShownBelowTheMount", {{"/memory.max", "268435456\n"}}, "0::/docker/f00d\n",
                  268435456},
        GroupCase{"UnifiedAtTheRoot", {{"/memory.max", "268435456\n"}}, "0::/\n", 268435456},
        GroupCase{"FirstVersionMemoryHierarchy",
                  {{"/memory/process_api/job/memory.limit_in_bytes", "2147483648\n"},
                   {"/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
                  "5:cpu:/\n4:memory:/process_api/job\n0::/\n",
                  2147483648},
        GroupCase{"FirstVersionMemoryAmongControllers",
                  {{"/memory/job/memory.limit_in_bytes", "1048576\n"}},
                  "3:cpuacct,memory:/job\n",
                  1048576},
        GroupCase{"FirstVersionUnlimitedIsItsHugeNumber",
                  {{"/memory/job/memory.limit_in_bytes", "9223372036854771712\n"}},
                  "4:memory:/job\n",
                  size_t{9223372036854771712u}},
        GroupCase{"BothHierarchiesTakeTheSmaller",
                  {{"/memory/job/memory.limit_in_bytes", "4194304\n"}, {"/job/memory.max", "2097152\n"}},
                  "4:memory:/job\n0::/job\n",
                  2097152},
        GroupCase{"OtherControllersOnly", {{"/cpu/job/memory.limit_in_bytes", "1024\n"}}, "2:cpu:/job\n", SIZE_MAX},
        GroupCase{"NoFilesAtAll", {}, "0::/job\n4:memory:/job\n", SIZE_MAX},
        GroupCase{"UnreadableNumber", {{"/job/memory.max", "lots\n"}}, "0::/job\n", SIZE_MAX},
        GroupCase{"NoMembership", {{"/memory.max", "1024\n"}}, "", SIZE_MAX}),
    [](const testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

TEST(DefaultMemoryLimit, IsAtMostHalfThePhysicalMemory) {
  // Each factor is widened before the product, which is in bytes.
  const auto physical = static_cast<size_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t limit = defaultMemoryLimit();
  EXPECT_LE(limit, physical / 2);
  // Zero would pass the upper bound too, so it is ruled out separately.
  EXPECT_GT(limit, 0u);
}

}  // namespace

}  // namespace varnolt::xml
