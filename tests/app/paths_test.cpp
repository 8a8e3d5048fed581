// The bytes of a file name reach the file functions and the messages
// unchanged, whatever the locale settings say.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/run_program.h"

namespace {

struct LocaleSettings {
  const char* name;
  std::vector<std::string> environment;
};

struct FileName {
  const char* name;
  std::string bytes;
};

// Neither en_US.UTF-8 nor fr_FR.ISO-8859-1 need be installed: a setting
// that names a missing locale is as common as one that names a present one.
const LocaleSettings kLocales[] = {
    {"Unset", {}},
    {"C", {"LANG=C"}},
    {"Posix", {"LC_ALL=POSIX"}},
    {"CUtf8", {"LANG=C.UTF-8"}},
    {"UsUtf8OverC", {"LANG=C", "LC_ALL=en_US.UTF-8"}},
    {"Latin1Ctype", {"LC_CTYPE=fr_FR.ISO-8859-1"}},
};

const FileName kNames[] = {
    {"Utf8LettersAndSpaces", "dossier \xc3\xa9t\xc3\xa9/\xc3\xbc outline.xml"},
    {"PercentSigns", "100% done %s %d.xml"},
    {"Latin1Byte", "caf\xe9 outline.xml"},
    {"ByteFF", "\xff.xml"},
};

void PrintTo(const LocaleSettings& locale, std::ostream* os) { *os << locale.name; }
void PrintTo(const FileName& name, std::ostream* os) { *os << name.name; }

class PathBytes : public ::testing::TestWithParam<std::tuple<LocaleSettings, FileName>> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnolt-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  ProgramRun RunWithFile(const std::string& path) {
    ProgramOptions options;
    options.environment = std::get<0>(GetParam()).environment;
    return RunProgram({"-f", path}, options);
  }
  const std::string& name() const { return std::get<1>(GetParam()).bytes; }

  std::string folder_;
};

const std::string kExample = FixturePath("../examples/outline.xml");

TEST_P(PathBytes, ReportOpens) {
  const std::filesystem::path path = folder_ + "/" + name();
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(kExample, path);

  const ProgramRun run = RunWithFile(path.string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  static const std::string expected = RunProgram({"-f", kExample}).out;
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(run.out, expected);
}

TEST_P(PathBytes, MissingFileMessageShowsTheBytes) {
  const std::string path = folder_ + "/missing/" + name();
  const ProgramRun run = RunWithFile(path);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_NE(run.err.find("XML Parsing error inside file '" + path + "'.\n"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    LocalesAndNames, PathBytes, ::testing::Combine(::testing::ValuesIn(kLocales), ::testing::ValuesIn(kNames)),
    [](const ::testing::TestParamInfo<PathBytes::ParamType>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
