// Groups of combined switches taken apart before the parser sees them: the
// parser makes of the pieces exactly what it makes of the groups.
#include "combined_switches.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/init.h>
#include <wx/msgout.h>

#include <cstdio>
#include <string>
#include <vector>

namespace varnolt::app {

namespace {

// The shapes of the program's table: help switches, plain switches, options
// with a text or a number, and names that are long only.
const wxCmdLineEntryDesc kTable[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "help", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, "?", "help", "help", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, "v", "verbose", "v", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, "q", "quiet", "q", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, "s", "start", "s", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, "f", "file", "f", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_SWITCH, "p", "pause", "p", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, "c", "colums", "c", wxCMD_LINE_VAL_NUMBER, 0},
    {wxCMD_LINE_OPTION, nullptr, "depth", "depth", wxCMD_LINE_VAL_NUMBER, 0},
    {wxCMD_LINE_SWITCH, nullptr, "all", "all", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
};

using Arguments = std::vector<std::wstring>;

// Everything the parser makes of a command line: its result, what it wrote
// into `written` (usage and explanations) and what each name of the table
// then holds.
std::string Outcome(Arguments arguments, FILE* written) {
  std::vector<wxChar*> argv;
  for (std::wstring& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  wxCmdLineParser parser;
  parser.SetCmdLine(static_cast<int>(arguments.size()), argv.data());
  parser.SetDesc(kTable);
  std::rewind(written);
  if (ftruncate(fileno(written), 0) != 0) return "cannot empty the output";
  wxMessageOutput* const saved = wxMessageOutput::Set(new wxMessageOutputStderr(written));
  std::string outcome = "result " + std::to_string(parser.Parse(true)) + "\n";
  delete wxMessageOutput::Set(saved);
  std::rewind(written);
  for (int c; (c = std::fgetc(written)) != EOF;) outcome += static_cast<char>(c);
  for (const wxCmdLineEntryDesc* option = kTable; option->kind != wxCMD_LINE_NONE; ++option) {
    const wxString name = option->shortName != nullptr ? option->shortName : option->longName;
    outcome += "\n" + name.ToStdString() + ": ";
    if (option->kind == wxCMD_LINE_SWITCH) {
      outcome += parser.Found(name) ? "set" : "-";
    } else if (option->type == wxCMD_LINE_VAL_NUMBER) {
      long number = 0;
      outcome += parser.Found(name, &number) ? std::to_string(number) : "-";
    } else {
      wxString text;
      outcome += parser.Found(name, &text) ? "'" + text.ToStdString() + "'" : "-";
    }
  }
  return outcome;
}

Arguments Named(Arguments arguments) {
  arguments.insert(arguments.begin(), L"program");
  return arguments;
}

std::string Shown(const Arguments& arguments) {
  std::string text;
  for (const std::wstring& argument : arguments) text += " [" + wxString(argument).ToStdString() + "]";
  return text;
}

// Every command line of up to three of these arguments: groups that end in
// a switch, an option or something else, values that look like groups,
// "--", long names with and without values, help inside a group.
TEST(CombinedSwitches, ParserMakesOfThePiecesWhatItMakesOfTheGroups) {
  wxInitializer library;
  const Arguments tokens = {L"-v",     L"-vq",    L"-vvq",    L"-vf",     L"-vfx",  L"-f",      L"-fv",
                            L"x",      L"--",     L"-",       L"--file",  L"--file=y", L"--FILE", L"--depth",
                            L"--depth=2", L"--all", L"3",     L"-c",      L"-vc7",  L"-v=x",    L"-vx",
                            L"-hv",    L"-vh",    L"-?v",     L"-v?",     L"-v_",   L"-v\u00e9", L"-p-",
                            L"-vs",    L"--verbose"};
  std::vector<Arguments> lines = {{}};
  for (size_t length = 1; length <= 3; ++length) {
    std::vector<Arguments> longer;
    for (const Arguments& line : lines) {
      if (line.size() != length - 1) continue;
      for (const std::wstring& token : tokens) {
        Arguments next = line;
        next.push_back(token);
        longer.push_back(next);
      }
    }
    lines.insert(lines.end(), longer.begin(), longer.end());
  }
  FILE* written = std::tmpfile();
  ASSERT_NE(written, nullptr);
  for (const Arguments& line : lines) {
    const Arguments whole = Named(line);
    ASSERT_EQ(Outcome(SplitCombinedSwitches(whole, kTable), written), Outcome(whole, written)) << Shown(line);
  }
  std::fclose(written);
}

struct Split {
  const char* name;
  Arguments arguments;
  Arguments pieces;
};

void PrintTo(const Split& split, std::ostream* os) { *os << split.name; }

class TakenApart : public ::testing::TestWithParam<Split> {};

TEST_P(TakenApart, WhereTheParserWouldTakeThemApart) {
  EXPECT_EQ(SplitCombinedSwitches(Named(GetParam().arguments), kTable), Named(GetParam().pieces));
}

INSTANTIATE_TEST_SUITE_P(
    CombinedSwitches, TakenApart,
    ::testing::Values(
        Split{"SwitchesOnly", {L"-vqp"}, {L"-v", L"-q", L"-p"}},
        Split{"OptionWithItsValueLast", {L"-vfx"}, {L"-v", L"-fx"}},
        Split{"OptionTakesTheNextWhole", {L"-vvf", L"-vq"}, {L"-v", L"-v", L"-f", L"-vq"}},
        Split{"ValueOfAValue", {L"-f", L"-f", L"-vq"}, {L"-f", L"-f", L"-v", L"-q"}},
        Split{"LongNameTakesTheNextWhole", {L"--file", L"-vq"}, {L"--file", L"-vq"}},
        Split{"LongNameWithItsValue", {L"--file=x", L"-vq"}, {L"--file=x", L"-v", L"-q"}},
        Split{"LongOnlyNameTakesTheNextWhole", {L"--depth", L"-vq"}, {L"--depth", L"-vq"}},
        Split{"LongOnlySwitch", {L"--all", L"-vq"}, {L"--all", L"-v", L"-q"}},
        Split{"AfterTheEndOfOptions", {L"--", L"-vq"}, {L"--", L"-vq"}},
        Split{"UpToAnUnknownLetter", {L"-vvx"}, {L"-v", L"-v", L"-x"}},
        Split{"NotBeforeAnotherCharacter", {L"-vv=x", L"-v\u00e9q"}, {L"-v", L"-v=x", L"-v\u00e9q"}},
        Split{"HelpInside", {L"-vhq"}, {L"-v", L"-h", L"-q"}}),
    [](const ::testing::TestParamInfo<Split>& info) { return std::string(info.param.name); });

// A short name of two letters, or a switch that can be negated, reads
// groups otherwise: the arguments go to the parser as they came.
TEST(CombinedSwitches, TablesOfOtherNamesLeaveTheArgumentsWhole) {
  const wxCmdLineEntryDesc twoLetters[] = {
      {wxCMD_LINE_SWITCH, "v", "verbose", "v", wxCMD_LINE_VAL_NONE, 0},
      {wxCMD_LINE_SWITCH, "vq", "very-quiet", "vq", wxCMD_LINE_VAL_NONE, 0},
      {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
  };
  const wxCmdLineEntryDesc negatable[] = {
      {wxCMD_LINE_SWITCH, "v", "verbose", "v", wxCMD_LINE_VAL_NONE, wxCMD_LINE_SWITCH_NEGATABLE},
      {wxCMD_LINE_SWITCH, "q", "quiet", "q", wxCMD_LINE_VAL_NONE, 0},
      {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
  };
  EXPECT_EQ(SplitCombinedSwitches(Named({L"-vqv"}), twoLetters), Named({L"-vqv"}));
  EXPECT_EQ(SplitCombinedSwitches(Named({L"-qvq"}), negatable), Named({L"-qvq"}));
}

}  // namespace

}  // namespace varnolt::app
