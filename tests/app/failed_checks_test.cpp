// Arguments that fail a check inside the dependency's command-line parser
// start no process and end as any rejected command line. The program runs
// from a folder whose name is a shell command, with a PATH whose only
// programs leave a mark when anything runs them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <future>
#include <fstream>
#include <string>

#include "support/run_program.h"

namespace varnolt::app {

using support::ProgramOptions;
using support::ProgramRun;
using support::RunProgram;
using support::WithoutTimeStamps;

namespace {

namespace fs = std::filesystem;

class Trap {
 public:
  Trap() {
    std::string pattern = ::testing::TempDir() + "varnolt-failed-checks-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directory(root_ / "bin");
    for (const char* name : {"addr2line", "sh", "touch"}) {
      const fs::path script = root_ / "bin" / name;
      std::ofstream(script) << "#!/bin/sh\necho \"$0 $*\" >> '" << marker().string() << "'\n";
      fs::permissions(script, fs::perms::owner_all);
    }
    const fs::path folder = root_ / "d$(touch PWNED)";
    fs::create_directory(folder);
    fs::copy_file(VARNOLT_BINARY, folder / "varnolt-analyzer");
  }
  ~Trap() { fs::remove_all(root_); }
  Trap(const Trap&) = delete;
  Trap& operator=(const Trap&) = delete;

  ProgramRun Run(const std::string& argument) const {
    ProgramOptions options;
    options.binary = (root_ / "d$(touch PWNED)" / "varnolt-analyzer").string();
    options.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TZ=UTC", "PATH=" + (root_ / "bin").string()};
    options.timeoutSeconds = 30;
    return RunProgram({argument}, options);
  }
  fs::path marker() const { return root_ / "ran"; }
  // What a command substitution in the folder's name would have made.
  bool touched() const {
    return fs::exists(root_ / "PWNED") || fs::exists(root_ / "d$(touch PWNED)" / "PWNED") || fs::exists("PWNED");
  }

 private:
  fs::path root_;
};

std::string Marks(const fs::path& marker) {
  std::ifstream file(marker);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The explanation that the parser gives for an empty long name, in place of
// its explanation of an unknown short option.
std::string RejectionOf(const ProgramRun& unknownOption) {
  std::string log = WithoutTimeStamps(unknownOption.err);
  const std::string explanation = "Unknown option 'x'\n";
  const size_t at = log.find(explanation);
  if (at == std::string::npos) return "no explanation in: " + log;
  return log.replace(at, explanation.size(), "Unknown long option ''\n");
}

class FailedChecks : public ::testing::TestWithParam<std::string> {};

TEST_P(FailedChecks, StartNoProcessAndEndAsARejectedCommandLine) {
  const Trap trap;
  // An unknown short option ends the same way; both runs wait alike.
  auto unknown = std::async(std::launch::async, [&trap] { return trap.Run("-x"); });
  const ProgramRun run = trap.Run(GetParam());
  const ProgramRun reference = unknown.get();
  ASSERT_EQ(reference.exitCode, 1) << reference.err;

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(WithoutTimeStamps(run.err), RejectionOf(reference));
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_FALSE(fs::exists(trap.marker())) << Marks(trap.marker());
  EXPECT_FALSE(trap.touched());
}

INSTANTIATE_TEST_SUITE_P(EmptyLongName, FailedChecks,
                         ::testing::Values("--=x", "--=", "--:x", "--/", "--\xC3\xA9", "-- ", "--\xFF"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return "Argument" + std::to_string(info.index);
                         });

}  // namespace

}  // namespace varnolt::app
