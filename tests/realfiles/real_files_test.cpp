// The reader and the report over every .xml file below /usr/share: real
// documents that no one here wrote. Each run must end as a report or with
// one of the documented fatal messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <wx/init.h>
#include <wx/log.h>

#include "app/report_run.h"
#include "app/run_settings.h"
#include "base/fatal_message.h"
#include "documented_failures.h"

namespace varnolt::app {

using fuzz::IsDocumentedFailure;

namespace {

namespace fs = std::filesystem;

// Symbolic links to directories are not followed, so no loop can form.
std::vector<std::string> XmlFilesBelow(const fs::path& top) {
  std::vector<std::string> paths;
  std::error_code failure;
  fs::recursive_directory_iterator entry(top, fs::directory_options::skip_permission_denied, failure);
  for (; !failure && entry != fs::recursive_directory_iterator(); entry.increment(failure)) {
    if (entry->path().extension() == ".xml" && entry->is_regular_file(failure)) paths.push_back(entry->path());
  }
  return paths;
}

bool CanBeOpened(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

// Standard output goes to /dev/null while it lives: the reports of
// thousands of files are not looked at, only how the runs end.
class DiscardedStandardOutput {
 public:
  DiscardedStandardOutput() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~DiscardedStandardOutput() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  DiscardedStandardOutput(const DiscardedStandardOutput&) = delete;
  DiscardedStandardOutput& operator=(const DiscardedStandardOutput&) = delete;

 private:
  int saved_;
};

enum class Outcome { Report, DocumentedFailure, OtherFailure };

Outcome RunOnce(const RunSettings& settings, const std::string& path, std::string& message) {
  const DiscardedStandardOutput discarded;
  const wxLogNull noFilterLines;
  try {
    RunReport(settings);
    return Outcome::Report;
  } catch (const FatalMessage& fatal) {
    message = fatal.text;
    return IsDocumentedFailure(fatal.text, path) ? Outcome::DocumentedFailure : Outcome::OtherFailure;
  } catch (const std::exception& other) {
    message = std::string("exception: ") + other.what();
  } catch (...) {
    message = "an exception of another type";
  }
  return Outcome::OtherFailure;
}

TEST(RealFiles, EveryXmlFileBelowUsrShareEndsAsAReportOrADocumentedFailure) {
  RunSettings indented;
  RunSettings flat;
  flat.startDate = wxDateTime(1, wxDateTime::Jan, 2000);
  flat.endDate = wxDateTime(1, wxDateTime::Jan, 2030);

  size_t read = 0;
  size_t reports = 0;
  size_t failures = 0;
  for (const std::string& path : XmlFilesBelow("/usr/share")) {
    if (!CanBeOpened(path)) continue;
    ++read;
    // Names the file that a crash or a sanitizer report was about.
    std::cerr << path << '\n';
    for (RunSettings* settings : {&indented, &flat}) {
      settings->filePath = path;
      std::string message;
      switch (RunOnce(*settings, path, message)) {
        case Outcome::Report:
          ++reports;
          break;
        case Outcome::DocumentedFailure:
          ++failures;
          break;
        case Outcome::OtherFailure:
          ADD_FAILURE() << path << (settings == &flat ? " (flat)" : " (indented)") << ": " << message;
          break;
      }
    }
  }
  std::cout << "Read " << read << " files below /usr/share: " << reports << " reports and " << failures
            << " documented fatal messages in " << 2 * read << " runs\n";
  RecordProperty("files_read", static_cast<int>(read));
  ASSERT_GT(read, 0u) << "no .xml file below /usr/share could be opened";
}

}  // namespace
}  // namespace varnolt::app

// The report run needs the support library, as the program's main starts it.
int main(int argc, char** argv) {
  wxInitializer library;
  if (!library.IsOk()) {
    std::cerr << "Failed to initialize the wxWidgets library\n";
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
