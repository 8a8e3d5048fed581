#include <new>
#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "app/byte_text.h"
#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/pause.h"
#include "app/report_run.h"

namespace {

// A failing run waits before it ends, so that a console window opened just
// for the run stays up long enough to read the message.
void WaitBeforeFailing() { wxSleep(5); }

void LogFatal(const std::string& message) {
  // The message may hold the input path; it is data, never a format.
  wxLogError("%s", TextFromBytes(message));
}

int Run(int argc, char** argv) {
  try {
    const RunSettings settings = ParseCommandLine(argc, argv);
    wxLogMessage("%s", "Varnolt Analyzer version 1.2");
    RunReport(settings);
    wxLogMessage("%s", "Program terminated");
    if (settings.pause) PauseForUser();
    return ExitSuccess;
  } catch (int code) {
    WaitBeforeFailing();
    return code;
  } catch (const std::string& message) {
    WaitBeforeFailing();
    LogFatal(message);
    return ExitFatalMessage;
  } catch (const std::bad_alloc&) {
    WaitBeforeFailing();
    LogFatal("Out of memory, terminating");
    return ExitFatalMessage;
  }
}

}  // namespace

int main(int argc, char** argv) {
  wxApp::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "program");
  wxInitializer library;
  if (!library.IsOk()) {
    wxSafeShowMessage("Fatal Error", "Failed to initialize the wxWidgets library, aborting");
    return ExitLibraryFailure;
  }
  WriteMessagesAsBytes();
  return Run(argc, argv);
}
