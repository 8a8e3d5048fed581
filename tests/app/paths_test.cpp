// The bytes of a file name reach the file functions and the messages
// unchanged, whatever the locale settings say.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <future>
#include <string>
#include <tuple>
#include <vector>

#include "support/run_program.h"

namespace varnolt::app {

using support::FixturePath;
using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;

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

// A folder of its own for each case, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/varnolt-paths-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~TemporaryFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

ProgramRun RunWithFile(const LocaleSettings& locale, const std::string& path) {
  ProgramOptions options;
  options.environment = locale.environment;
  return RunProgram({"-f", path}, options);
}

const std::string kExample = FixturePath("../examples/outline.xml");

class PathBytes : public ::testing::TestWithParam<std::tuple<LocaleSettings, FileName>> {};

TEST_P(PathBytes, ReportOpens) {
  const auto& [locale, name] = GetParam();
  const TemporaryFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::filesystem::path path = folder.path() + "/" + name.bytes;
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(kExample, path);

  const ProgramRun run = RunWithFile(locale, path.string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  static const std::string expected = RunProgram({"-f", kExample}).out;
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(run.out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    LocalesAndNames, PathBytes, ::testing::Combine(::testing::ValuesIn(kLocales), ::testing::ValuesIn(kNames)),
    [](const ::testing::TestParamInfo<PathBytes::ParamType>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// Every failing run waits 5 seconds, so the names of one locale are run
// side by side.
class MissingFileMessage : public ::testing::TestWithParam<LocaleSettings> {};

TEST_P(MissingFileMessage, ShowsTheNamesBytes) {
  std::vector<std::string> paths;
  std::vector<std::future<ProgramRun>> runs;
  for (const FileName& name : kNames) {
    paths.push_back("/nonexistent/varnolt/" + name.bytes);
    runs.push_back(std::async(std::launch::async, RunWithFile, GetParam(), paths.back()));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(kNames[i].name);
    const ProgramRun run = runs[i].get();
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.err.find("XML Parsing error inside file '" + paths[i] + "'.\n"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, MissingFileMessage, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<LocaleSettings>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace varnolt::app
