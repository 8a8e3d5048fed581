#pragma once

#include <string>
#include <vector>

// The outcome of one run of the built program.
struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;    // standard output
  std::string err;    // standard error
  double seconds = 0;  // wall time of the run
};

// Runs the built program with the given arguments (without the program
// name) and the given text on its standard input, and waits for it to end.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& input = "");

// The last non-empty line of a text, without its line end.
std::string LastLine(const std::string& text);

// The path of a file below tests/, for example "app/fixtures/tree.xml".
std::string FixturePath(const std::string& name);
