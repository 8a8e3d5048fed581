// The report on a terminal: the control characters of the document's texts
// are shown, not obeyed; through a pipe the same run writes its bytes as
// they are.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/terminal_run.h"
#include "support/test_file.h"

namespace varnolt::app {

using support::ProgramOptions;
using support::ProgramRun;
using support::RunOnATerminal;
using support::RunProgram;
using support::TestFile;
using support::WithoutTimeStamps;

namespace {

const std::vector<std::string> kEnvironment{"LANG=C", "LC_ALL=C", "TZ=UTC"};

// A name that sets the terminal's title and clears its screen, and one with
// a carriage return, DEL and a C1 control (CSI, as UTF-8).
const std::string kUtf8Outline =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<varnolt-exchange version=\"1.2\">\n"
    "  <outline>\n"
    "    <task effort=\"1\">\n"
    "      <name>ok&#27;]0;PWNED&#7;&#27;[2J</name>\n"
    "      <task effort=\"2\" completed=\"2026-03-10T09:30:00\">\n"
    "        <name>back&#13;over \x7f \xc2\x9b"
    "2J</name>\n"
    "      </task>\n"
    "    </task>\n"
    "  </outline>\n"
    "</varnolt-exchange>\n";

// The text form copies the name's bytes; the others write it as UTF-8,
// where the curly quotes and the angle quote are letters whose sequences
// hold bytes of the C1 range.
const std::string kWindows1252Outline =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
    "<varnolt-exchange version=\"1.2\">\n"
    "  <outline>\n"
    "    <task effort=\"1\">\n"
    "      <name>caf\xe9 \x93q\x94 \x9b"
    "2J</name>\n"
    "    </task>\n"
    "  </outline>\n"
    "</varnolt-exchange>\n";

ProgramRun Piped(const std::vector<std::string>& args) {
  ProgramOptions options;
  options.environment = kEnvironment;
  return RunProgram(args, options);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct Shown {
  std::string piped;     // the bytes through a pipe, as the run always wrote them
  std::string terminal;  // what a terminal is shown
};

Shown ShownBoth(const std::string& outline, const std::vector<std::string>& options) {
  const TestFile input(outline);
  std::vector<std::string> args{"-f", input.path()};
  args.insert(args.end(), options.begin(), options.end());
  const ProgramRun piped = Piped(args);
  const ProgramRun shown = RunOnATerminal(args, kEnvironment);
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(shown.exitCode, 0);
  // The log is the same either way.
  EXPECT_EQ(WithoutTimeStamps(shown.err), WithoutTimeStamps(piped.err));
  return {piped.out, shown.out};
}

TEST(Terminal, ShowsTheControlsOfANameInTheTextReport) {
  const Shown report = ShownBoth(kUtf8Outline, {});
  const std::string block =
      "   ---------------------------\n"
      "   | - Hr needed: 4, Completed on: 03/10/26\n"
      "   |Completed: 100%; Hours: total 4, spent 4, remaining 0\n"
      "   ---------------------------\n";
  const std::string top =
      "---------------------------\n"
      "| - Hr needed: 2\n"
      "|Completed: 66.6667%; Hours: total 6, spent 4, remaining 2\n"
      "---------------------------\n";
  // Each block's name line comes after its first rule.
  const auto withNames = [&](const std::string& topName, const std::string& name) {
    std::string text = top;
    text.insert(28, "|" + topName + "\n");
    std::string sub = block;
    sub.insert(31, "   |" + name + "\n");
    return text + sub;
  };
  EXPECT_EQ(report.piped, withNames("ok\x1b]0;PWNED\x07\x1b[2J", "back-over \x7f \xc2\x9b" "2J"));
  EXPECT_EQ(report.terminal, withNames("ok^[]0;PWNED^G^[[2J", "back-over ^? M-^[2J"));
}

// The CSV's own line ends keep their carriage return; the one in a name is
// shown.
TEST(Terminal, ShowsTheControlsOfANameInTheCsv) {
  const Shown report = ShownBoth(kUtf8Outline, {"-o", "csv"});
  const std::string head =
      "level,name,notes,hours_needed,importance,completed_at,completed_on,total,spent,remaining,percent_completed,id,"
      "parent,path\r\n";
  const std::string rows =
      "0,{top},,2,1,,,6,4,2,66.66666666666666,0,,{top}\r\n"
      "1,\"back{cr}over {del} {csi}2J\",,4,1,2026-03-10T09:30:00+00:00,2026-03-10,4,4,0,100,1,0,"
      "\"{top} / back{cr}over {del} {csi}2J\"\r\n";
  EXPECT_EQ(report.piped,
            head + Replaced(Replaced(Replaced(Replaced(rows, "{top}", "ok\x1b]0;PWNED\x07\x1b[2J"), "{cr}", "\r"),
                                     "{del}", "\x7f"),
                            "{csi}", "\xc2\x9b"));
  EXPECT_EQ(report.terminal,
            head + Replaced(Replaced(Replaced(Replaced(rows, "{top}", "ok^[]0;PWNED^G^[[2J"), "{cr}", "^M"), "{del}",
                                     "^?"),
                            "{csi}", "M-^["));
}

// What each form writes of a name, through a pipe and on a terminal: the
// same bytes but for the controls, in the encoding that the form writes.
struct NameCase {
  const char* what;
  const std::string* outline;
  std::vector<std::string> options;
  std::string written;  // the name as the pipe gets it
  std::string shown;    // the name as the terminal shows it
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what; }

class TerminalName : public testing::TestWithParam<NameCase> {};

TEST_P(TerminalName, IsShownInTheEncodingWritten) {
  const NameCase& c = GetParam();
  const Shown report = ShownBoth(*c.outline, c.options);
  EXPECT_NE(report.piped.find(c.written), std::string::npos) << report.piped;
  EXPECT_EQ(report.terminal, Replaced(report.piped, c.written, c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TerminalName,
    testing::Values(
        // JSON escapes the C0 controls itself, and leaves DEL and the C1 ones.
        NameCase{"Json", &kUtf8Outline, {"-o", "json"}, "back\\rover \x7f \xc2\x9b" "2J", "back\\rover ^? M-^[2J"},
        NameCase{"Html", &kUtf8Outline, {"-o", "html"}, "back\rover \xef\xbf\xbd \xef\xbf\xbd" "2J",
                 "back^Mover \xef\xbf\xbd \xef\xbf\xbd" "2J"},
        NameCase{"Windows1252Text", &kWindows1252Outline, {}, "caf\xe9 \x93q\x94 \x9b" "2J",
                 "caf\xe9 M-^SqM-^T M-^[2J"},
        NameCase{"Windows1252Csv", &kWindows1252Outline, {"-o", "csv"},
                 "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x80\xba" "2J",
                 "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x80\xba" "2J"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.what); });

}  // namespace

}  // namespace varnolt::app
