#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace varnolt::support {

// A folder of a test's own, standing for a tree of the system's files (the
// control groups' under /sys/fs/cgroup), removed with all it holds when the
// test ends.
class FileTree : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnolt-tree-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Writes `text` to the file at `path` below the root, making its folders.
  void Put(const std::string& path, const std::string& text) const {
    const std::filesystem::path file = root_ + path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace varnolt::support
