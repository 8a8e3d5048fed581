#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace varnolt::support {

// The outcome of one run of the built program.
struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;    // standard output
  std::string err;    // standard error
  std::string unreadInput;  // what was left unread of the input (with holdInputOpen)
  double seconds = 0;  // wall time of the run
  bool timedOut = false;  // the run was killed after timeoutSeconds
};

// Where the program's standard output goes.
enum class StandardOutput {
  Captured,     // a pipe of its own, read into ProgramRun::out
  IntoStderr,   // the same pipe as standard error: ProgramRun::err holds both, in the order written
  File,         // the file at ProgramOptions::outputPath, /dev/full for example
  Closed,       // no descriptor 1 at all
};

struct ProgramOptions {
  std::string input;  // written to standard input, which is then closed
  // The input pipe's writer stays open until the program ends, so that the
  // program sees no end of input; what it left unread is kept.
  bool holdInputOpen = false;
  // Applied over the test's own environment, in order: "NAME=value" sets a
  // variable, "NAME" alone removes it. LANG, LC_ALL and the other LC_
  // variables are removed and TZ is UTC before these apply, so that no case
  // depends on the locale or the zone of the machine it runs on.
  std::vector<std::string> environment;
  StandardOutput output = StandardOutput::Captured;
  std::string outputPath;  // for StandardOutput::File
  double timeoutSeconds = 60;  // the program is killed after this long
  std::string binary;  // the program to run, its name the first argument; empty: the built program
  // When nonzero, the program runs with at most this much address space,
  // set by the shell's ulimit -v before it takes the shell's place.
  size_t addressSpaceKilobytes = 0;
  // The program may run on the first CPU that the test may run on, and no
  // other, as on a machine of one CPU.
  bool oneCpu = false;
};

// Runs the built program with the given arguments (without the program
// name) and waits for it to end.
ProgramRun RunProgram(const std::vector<std::string>& args, const ProgramOptions& options);
// The same with default options and the given text on standard input.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& input = "");

// The lines of a log, each without the time of day that begins it: what is
// left is the same from run to run.
std::vector<std::string> LogLines(const std::string& log);
// The same lines as one text, each ended by a line break.
std::string WithoutTimeStamps(const std::string& log);

// The last non-empty line of a text, without its line end.
std::string LastLine(const std::string& text);

// The path of a file below tests/, for example "app/fixtures/tree.xml".
std::string FixturePath(const std::string& name);

}  // namespace varnolt::support
