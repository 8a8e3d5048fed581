#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <new>
#include <string>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "analysis/local_time.h"
#include "app/command_line.h"
#include "app/exit_code.h"
#include "app/exit_status.h"
#include "app/report_run.h"
#include "base/fatal_message.h"
#include "byte_text.h"
#include "pause.h"
#include "report/output_writer.h"

namespace varnolt::app {
namespace {

// Without TZ the C library looks at /etc/localtime again at every local-time
// conversion, three of them for each completion time stamp: a third of a
// whole run went there. Naming that same file in TZ has it read just once,
// here, so that the time of the out-of-memory line needs no memory later.
// A TZ that the user set stays as it is.
void ReadLocalTimeZoneOnce() {
  setenv("TZ", ":/etc/localtime", 0);
  tzset();
}

// A check of the dependency's that fails would print a call stack, which it
// gets by running a shell command built from the program's own path, and
// may abort the run. The call that made the check goes on as the dependency
// defines it, and the run ends as it would have ended anyway.
void IgnoreFailedCheck(const wxString&, int, const wxString&, const wxString&, const wxString&) {}

// A run that ends early, failing or after the help, waits before it ends,
// so that a console window opened just for the run stays up long enough to
// read the message.
void WaitBeforeFailing() { wxSleep(5); }

void WriteTwoDigits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10 % 10);
  at[1] = static_cast<char>('0' + value % 10);
}

// The out-of-memory line, as the log writes an error line, but from bytes
// at hand: formatting it through the log would take memory, and with none
// left the log fails.
ExitStatus FailOutOfMemory() {
  WaitBeforeFailing();
  char line[] = "00:00:00: Error: Out of memory, terminating\n";
  const time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local) != nullptr) {
    WriteTwoDigits(line, local.tm_hour);
    WriteTwoDigits(line + 3, local.tm_min);
    WriteTwoDigits(line + 6, local.tm_sec);
  }
  for (size_t done = 0; done < sizeof line - 1;) {
    const ssize_t wrote = write(STDERR_FILENO, line + done, sizeof line - 1 - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  return ExitStatus::FatalMessage;
}

ExitStatus FailWith(const std::string& message) {
  WaitBeforeFailing();
  // The message may hold the input path; it is data, never a format.
  wxLogError("%s", TextFromBytes(message));
  return ExitStatus::FatalMessage;
}

// The banner's words, which name the program and its version.
const char kNameAndVersion[] = "Varnolt Analyzer version 1.2";

// What a script asks the program for: on standard output, where a reader of
// the output looks, and at once, as nothing failed.
void WriteVersion() {
  report::OutputWriter out(STDOUT_FILENO);
  out.append(kNameAndVersion);
  out.endLine();
  out.flush();
}

ExitStatus Run(int argc, char** argv) {
  try {
    const RunSettings settings = ParseCommandLine(argc, argv, analysis::LocalTimeAt(wxDateTime::Now()).date);
    if (settings.showVersion) {
      WriteVersion();
      return ExitStatus::Success;
    }
    wxLogMessage("%s", kNameAndVersion);
    RunReport(settings);
    wxLogMessage("%s", "Program terminated");
    if (settings.pause) PauseForUser();
    return ExitStatus::Success;
  } catch (const ExitCode& exit) {
    WaitBeforeFailing();
    return exit.status;
  } catch (const FatalMessage& fatal) {
    return FailWith(fatal.text);
  } catch (const std::bad_alloc&) {
    return FailOutOfMemory();
  } catch (const std::exception& failure) {
    return FailWith(std::string("Unexpected failure (") + failure.what() + "), terminating");
  }
}

}  // namespace
}  // namespace varnolt::app

int main(int argc, char** argv) {
  using namespace varnolt::app;
  wxSetAssertHandler(IgnoreFailedCheck);
  ReadLocalTimeZoneOnce();
  wxApp::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "program");
  wxInitializer library;
  if (!library.IsOk()) {
    wxSafeShowMessage("Fatal Error", "Failed to initialize the wxWidgets library, aborting");
    return static_cast<int>(ExitStatus::LibraryFailure);
  }
  WriteMessagesAsBytes();
  return static_cast<int>(Run(argc, argv));
}
