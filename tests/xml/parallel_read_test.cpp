// Reading a regular file in parts side by side: the bytes arrive whole and
// in place whatever the parts, a file shorter than asked gives what it
// holds, and a failed read is told.
#include "parallel_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace varnolt::xml {

namespace {

constexpr size_t kMiB = size_t{1} << 20;

std::string BytesOf(size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = static_cast<uint32_t>(size) + 1;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// A file of its own holding `bytes`, gone with the holder.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& bytes) {
    char name[] = "/tmp/varnolt-parallel-read-XXXXXX";
    const int descriptor = mkstemp(name);
    EXPECT_GE(descriptor, 0);
    path_ = name;
    EXPECT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(descriptor);
    descriptor_ = open(name, O_RDONLY);
  }
  ~TemporaryFile() {
    close(descriptor_);
    std::remove(path_.c_str());
  }
  int descriptor() const { return descriptor_; }

 private:
  std::string path_;
  int descriptor_ = -1;
};

struct PartsCase {
  size_t size;
  ReadParts parts;
};

void PrintTo(const PartsCase& c, std::ostream* os) {
  *os << c.size << " bytes, " << c.parts.readers << " readers of at least " << c.parts.leastPerReader;
}

class ReadInPartsOf : public ::testing::TestWithParam<PartsCase> {};

TEST_P(ReadInPartsOf, GivesTheWholeFileInPlace) {
  const std::string bytes = BytesOf(GetParam().size);
  TemporaryFile file(bytes);
  // One byte past the count stays as it was: no part writes beyond its end.
  std::vector<char> into(bytes.size() + 1, '#');
  EXPECT_EQ(ReadInParts(file.descriptor(), into.data(), bytes.size(), GetParam().parts),
            static_cast<int64_t>(bytes.size()));
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), into.begin()));
  EXPECT_EQ(into.back(), '#');
}

// Sizes on both sides of the huge-page bound that parts begin on, more
// readers than the parts' least size allows, and more than may run.
INSTANTIATE_TEST_SUITE_P(
    ReadInParts, ReadInPartsOf,
    ::testing::Values(PartsCase{0, {4, 1}}, PartsCase{1, {4, 1}}, PartsCase{4095, {3, 1}},
                      PartsCase{2 * kMiB - 1, {2, 1}}, PartsCase{2 * kMiB, {2, 1}}, PartsCase{2 * kMiB + 1, {2, 1}},
                      PartsCase{5 * kMiB + 3, {3, 1}}, PartsCase{9 * kMiB, {4, kMiB}}, PartsCase{9 * kMiB, {4, 4 * kMiB}},
                      PartsCase{9 * kMiB + 7, {16, 1}}, PartsCase{3 * kMiB, {1, 1}}, PartsCase{3 * kMiB, {0, 0}}));

// A file that shrank since its size was taken: every part past its end
// reads nothing, and the count is the file's.
TEST(ReadInParts, EndsWhereAShorterFileEnds) {
  for (const size_t size : {size_t{0}, 3 * kMiB + 5, 6 * kMiB}) {
    const std::string bytes = BytesOf(size);
    TemporaryFile file(bytes);
    std::vector<char> into(8 * kMiB);
    EXPECT_EQ(ReadInParts(file.descriptor(), into.data(), into.size(), ReadParts{4, 1}), static_cast<int64_t>(size))
        << size;
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), into.begin())) << size;
  }
}

TEST(ReadInParts, TellsAFailedRead) {
  const int directory = open("/tmp", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  std::vector<char> into(6 * kMiB);
  EXPECT_EQ(ReadInParts(directory, into.data(), into.size(), ReadParts{3, 1}), -1);
  close(directory);
}

}  // namespace

}  // namespace varnolt::xml
