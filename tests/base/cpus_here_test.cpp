// The CPUs that a control group's quota gives: the text of cpu.max read as
// the kernel writes it, and the smallest quota on the way up from the
// process's own group.
#include "base/cpus_here.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/file_tree.h"

namespace varnolt {

namespace {

struct QuotaCase {
  const char* name;
  const char* text;
  size_t cpus;
};

void PrintTo(const QuotaCase& quota, std::ostream* os) { *os << quota.name; }

// The count of a stage: the user's asks for fewer, never for more than the
// CPUs or the cap.
TEST(ThreadsPerStage, FewestOfTheCpusTheCountAskedForAndTheCap) {
  const struct {
    size_t cpus;
    std::optional<size_t> asked;
    size_t threads;
  } cases[] = {
      {1, std::nullopt, 1}, {4, std::nullopt, 4}, {15, std::nullopt, kMostThreadsPerStage},
      {15, 1, 1},           {15, 3, 3},           {4, 6, 4},
      {15, 100, kMostThreadsPerStage},            {1, 8, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThreadsPerStage(c.cpus, c.asked), c.threads)
        << c.cpus << " CPUs, asked " << (c.asked ? std::to_string(*c.asked) : "nothing");
  }
}

class CpuQuota : public testing::TestWithParam<QuotaCase> {};

TEST_P(CpuQuota, GivesTheCpusOfItsTimeRoundedUp) { EXPECT_EQ(CpusInQuota(GetParam().text), GetParam().cpus); }

INSTANTIATE_TEST_SUITE_P(
    Texts, CpuQuota,
    testing::Values(QuotaCase{"NoQuota", "max 100000\n", SIZE_MAX},
                    QuotaCase{"OneAndAHalf", "150000 100000\n", 2},
                    QuotaCase{"Half", "50000 100000\n", 1},
                    QuotaCase{"Two", "200000 100000\n", 2},
                    QuotaCase{"Tiny", "1000 100000\n", 1},
                    QuotaCase{"WithoutLineEnd", "300000 100000", 3},
                    QuotaCase{"Empty", "", SIZE_MAX},
                    QuotaCase{"QuotaAlone", "150000\n", SIZE_MAX},
                    QuotaCase{"ZeroPeriod", "150000 0\n", SIZE_MAX},
                    QuotaCase{"Negative", "-150000 100000\n", SIZE_MAX},
                    QuotaCase{"Words", "much 100000\n", SIZE_MAX},
                    QuotaCase{"ThirdField", "150000 100000 7\n", SIZE_MAX},
                    QuotaCase{"TrailingLetter", "150000 100000x\n", SIZE_MAX},
                    QuotaCase{"TooLarge", "99999999999999999999999 100000\n", SIZE_MAX}),
    [](const testing::TestParamInfo<QuotaCase>& info) { return std::string(info.param.name); });

// A folder standing for /sys/fs/cgroup, with the cpu.max files of a few groups.
using CpuGroupTree = support::FileTree;

TEST_F(CpuGroupTree, TakesTheSmallestQuotaOnTheWayUp) {
  Put("/cpu.max", "max 100000\n");
  Put("/user.slice/cpu.max", "250000 100000\n");
  Put("/user.slice/run/cpu.max", "max 100000\n");
  Put("/user.slice/run/job/cpu.max", "400000 100000\n");
  EXPECT_EQ(CgroupCpuLimit("0::/user.slice/run/job\n", root()), size_t{3});
  Put("/user.slice/run/job/cpu.max", "150000 100000\n");
  EXPECT_EQ(CgroupCpuLimit("0::/user.slice/run/job\n", root()), size_t{2});
}

TEST_F(CpuGroupTree, GroupWithoutFilesOrQuotaHasNoLimit) {
  Put("/user.slice/cpu.max", "max 100000\n");
  EXPECT_EQ(CgroupCpuLimit("0::/user.slice/run\n", root()), SIZE_MAX);
  EXPECT_EQ(CgroupCpuLimit("0::/\n", root()), SIZE_MAX);
}

// Inside a container the group's own folder is the mount's root: "/".
TEST_F(CpuGroupTree, GroupAtTheRootReadsTheRootsFile) {
  Put("/cpu.max", "50000 100000\n");
  EXPECT_EQ(CgroupCpuLimit("0::/\n", root()), size_t{1});
}

// The lines of the first version's controllers name no cpu.max of the
// unified hierarchy; a malformed file is as none.
TEST_F(CpuGroupTree, OtherLinesAndMalformedFilesAreIgnored) {
  Put("/cpu/job/cpu.max", "50000 100000\n");
  Put("/job/cpu.max", "fifty thousand\n");
  EXPECT_EQ(CgroupCpuLimit("4:cpu,cpuacct:/job\n", root()), SIZE_MAX);
  EXPECT_EQ(CgroupCpuLimit("12:memory:/job\n0::/job\n", root()), SIZE_MAX);
  EXPECT_EQ(CgroupCpuLimit("", root()), SIZE_MAX);
}

}  // namespace

}  // namespace varnolt
