#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <exception>
#include <initializer_list>
#include <new>
#include <optional>
#include <string_view>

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
#include "fatal_line.h"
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

// Under a limit on the address space (ulimit -v), every thread allocates
// from the one arena of the C library. An arena of a thread's own reserves
// 64 MiB of address space at once and keeps it to the end of the run: it
// would count against the limit long after its stage, and a stage that
// failed for memory on several threads would be done again on one with
// less room than a run on one CPU has.
void ShareOneArenaUnderAddressLimit() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) ::mallopt(M_ARENA_MAX, 1);
}

// A run that ends early, failing or after the help, waits before it ends,
// so that a console window opened just for the run stays up long enough to
// read the message.
void WaitBeforeFailing() { wxSleep(5); }

// Each line of a failure is written from bytes at hand: formatting it
// through the log would take memory, and with none left the dependency's
// string functions fail, or read through the null pointer of an allocation
// that failed.
ExitStatus FailWith(std::initializer_list<std::string_view> message) {
  WaitBeforeFailing();
  WriteErrorLine(message);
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

// How a run ends for the failure being handled. Nothing here allocates.
ExitStatus EndOfFailure() {
  try {
    throw;
  } catch (const ExitCode& exit) {
    WaitBeforeFailing();
    return exit.status;
  } catch (const FatalMessage& fatal) {
    // The message may hold the input path: it stays the bytes it is.
    return FailWith({fatal.text});
  } catch (const std::bad_alloc&) {
    return FailWith({"Out of memory, terminating"});
  } catch (const std::exception& failure) {
    return FailWith({"Unexpected failure (", failure.what(), "), terminating"});
  } catch (...) {
    return FailWith({"Unexpected failure, terminating"});
  }
}

// A run from the start of the library to its end. The library is shut down
// once a failure is reported, and a failure of its start, for memory or any
// other, ends the run as one of the run itself does.
ExitStatus Run(int argc, char** argv) {
  std::optional<wxInitializer> library;
  try {
    wxApp::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "program");
    library.emplace();
    if (!library->IsOk()) {
      WriteLine({"Fatal Error: Failed to initialize the wxWidgets library, aborting"});
      return ExitStatus::LibraryFailure;
    }
    WriteMessagesAsBytes();
    const RunSettings settings = ParseCommandLine(argc, argv, analysis::LocalTimeAt(wxDateTime::Now()).date,
                                                  std::getenv(kThreadsVariable));
    if (settings.showVersion) {
      WriteVersion();
      return ExitStatus::Success;
    }
    wxLogMessage("%s", kNameAndVersion);
    RunReport(settings);
    wxLogMessage("%s", "Program terminated");
    if (settings.pause) PauseForUser();
    return ExitStatus::Success;
  } catch (...) {
    return EndOfFailure();
  }
}

// The dependency's own start, before main, fails for memory under a small
// address space: it registers its classes in tables it allocates. That
// failure, the library's and not the program's, would end the process by a
// signal; it ends as a start of the library that failed does.
[[noreturn]] void EndFailedStart() noexcept {
  WriteLine({"Fatal Error: Failed to initialize the wxWidgets library, aborting"});
  _exit(static_cast<int>(ExitStatus::LibraryFailure));
}

// A failure that nothing caught, once the program runs.
[[noreturn]] void EndUncaught() noexcept {
  const ExitStatus status =
      std::current_exception() ? EndOfFailure() : FailWith({"Unexpected failure, terminating"});
  _exit(static_cast<int>(status));
}

void HandleFailedStart(int, char**, char**) { std::set_terminate(EndFailedStart); }

}  // namespace

// Called before the start of every library the program loads.
[[gnu::section(".preinit_array"), gnu::used]] void (*const beforeTheLibraries)(int, char**, char**) = HandleFailedStart;

}  // namespace varnolt::app

int main(int argc, char** argv) {
  using namespace varnolt::app;
  std::set_terminate(EndUncaught);
  wxSetAssertHandler(IgnoreFailedCheck);
  ReadLocalTimeZoneOnce();
  ShareOneArenaUnderAddressLimit();
  return static_cast<int>(Run(argc, argv));
}
