#include "app/command_line.h"

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/cmdline.h>
#include <wx/log.h>
#include <wx/msgout.h>

#include "analysis/calendar_period.h"
#include "analysis/local_time.h"
#include "app/exit_code.h"
#include "app/exit_status.h"
#include "byte_text.h"
#include "combined_switches.h"
#include "date_as_written.h"
#include "report/report_format.h"

namespace varnolt::app {

namespace {

using analysis::HistoryUnit;

const wxCmdLineEntryDesc kOptions[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "show this help message", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, "?", "help", "show this help message", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, "v", "verbose", "be verbose", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, "q", "quiet", "be quiet", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, "s", "start", "filter by start date (mm/dd/yyyy)", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, "e", "end", "filter by end date (mm/dd/yyyy)", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, "f", "file", "path and name of varnolt file", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_SWITCH, "p", "pause", "pause at the end of the program", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, "c", "colums", "number of colums on the console screen (for text formatting)",
     wxCMD_LINE_VAL_NUMBER, 0},
    {wxCMD_LINE_OPTION, "o", "format", "report format: text (the default), csv, json or html", wxCMD_LINE_VAL_STRING,
     0},
    {wxCMD_LINE_OPTION, nullptr, "depth", "report only the tasks at most this many levels below the top task",
     wxCMD_LINE_VAL_NUMBER, 0},
    {wxCMD_LINE_SWITCH, nullptr, "all", "report every top-level task, and the sums over them all",
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, "", "period",
     "report the tasks completed in whole local days: today, yesterday, this-week, last-week, this-month, "
     "last-month, this-year, last-year, YYYY, YYYY-MM, YYYY-Www or YYYY-MM-DD..YYYY-MM-DD",
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "history", "add the hours done in each week or month (week or month)",
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
};

[[noreturn]] void Fail(const char* message, ExitStatus status) {
  wxLogError("%s", message);
  throw ExitCode{status};
}

// The parser reads the count into a 64-bit long; a count that a 32-bit long
// cannot hold is refused the way the parser refuses a malformed number.
bool ColumnsInRange(wxCmdLineParser& parser) {
  long columns = 0;
  if (!parser.Found("c", &columns) || (columns >= INT32_MIN && columns <= INT32_MAX)) return true;
  parser.Usage();
  wxMessageOutput::Get()->Printf("'%ld' is out of range for option 'c'.\n", columns);
  return false;
}

// An unknown format is refused the way the parser refuses a malformed
// value: the usage text, then what was wrong.
bool FormatKnown(wxCmdLineParser& parser, report::ReportFormat& format) {
  wxString text;
  if (!parser.Found("o", &text)) return true;
  const std::optional<report::ReportFormat> known = report::ParseReportFormat(BytesFromText(text));
  if (known) {
    format = *known;
    return true;
  }
  parser.Usage();
  wxMessageOutput::Get()->Printf("'%s' is not a format for option 'o': use text, csv, json or html.\n", text);
  return false;
}

// A depth counts levels below the top task: none is negative.
bool DepthInRange(wxCmdLineParser& parser) {
  long depth = 0;
  if (!parser.Found("depth", &depth) || depth >= 0) return true;
  parser.Usage();
  wxMessageOutput::Get()->Printf("'%ld' is out of range for option 'depth'.\n", depth);
  return false;
}

std::optional<HistoryUnit> ReadHistoryUnit(const wxString& text) {
  if (text == "week") return HistoryUnit::Week;
  if (text == "month") return HistoryUnit::Month;
  return std::nullopt;
}

bool HistoryUnitKnown(wxCmdLineParser& parser) {
  wxString text;
  if (!parser.Found("history", &text) || ReadHistoryUnit(text)) return true;
  parser.Usage();
  wxMessageOutput::Get()->Printf("'%s' is not a correct value for option 'history': week or month.\n", text);
  return false;
}

// The dependency's parser reads the date, as its midnight; where the clocks
// skip that midnight it moves it by an amount that depends on the day of the
// run, but half a day later is always on the date it read. That date's
// midnight is taken to an instant by the rule of the completion stamps, so
// that a bound and a stamp of the same local time are the same instant.
void ParseDateOption(wxCmdLineParser& parser, const char* name, varnolt::analysis::LocalTimeConverter& converter,
                     wxDateTime& date, const char* failure) {
  wxString text;
  if (!parser.Found(name, &text)) return;
  wxString::const_iterator end;
  wxDateTime parsed;
  if (!parsed.ParseDate(text, &end)) Fail(failure, ExitStatus::MissingInput);
  varnolt::analysis::LocalTime midnight;
  midnight.date = varnolt::analysis::LocalTimeOfParsed(parsed + wxTimeSpan::Hours(12)).date;
  if (!IsDateReadAsWritten(text, end, midnight.date)) Fail(failure, ExitStatus::MissingInput);
  date = converter.instantOf(midnight);
}

// A period sets both bounds, so a bound of its own beside it is refused
// the way the parser refuses a malformed value: the usage text, then what
// was wrong.
bool PeriodAlone(wxCmdLineParser& parser) {
  if (!parser.Found("period") || (!parser.Found("s") && !parser.Found("e"))) return true;
  parser.Usage();
  wxMessageOutput::Get()->Printf("Option 'period' cannot be given with option 's' or 'e'.\n");
  return false;
}

// The bounds of a period are its first day's midnight and its last day's
// end, both inside it.
void ParsePeriodOption(wxCmdLineParser& parser, const analysis::CalendarDay& today,
                       analysis::LocalTimeConverter& converter, RunSettings& settings) {
  wxString text;
  if (!parser.Found("period", &text)) return;
  const std::optional<analysis::CalendarPeriod> period = analysis::ParsePeriod(BytesFromText(text), today);
  if (!period) Fail("Can't parse period, terminating", ExitStatus::MissingInput);
  const analysis::PeriodBounds bounds = analysis::BoundsOf(*period, converter);
  settings.startDate = bounds.first;
  settings.endDate = bounds.last;
  settings.boundsInclusive = true;
  settings.period = period;
}

// The parser's own decoding of the arguments follows the locale and loses
// the bytes that the locale cannot read; decoded here, the file option's
// text gives back the very bytes that the caller passed.
std::vector<std::wstring> DecodedArguments(int argc, char** argv) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < argc; ++i) texts.push_back(TextFromBytes(argv[i]).ToStdWstring());
  return texts;
}

// The arguments in the form that the parser takes them.
class WideArguments {
 public:
  explicit WideArguments(std::vector<std::wstring> texts) : texts_(std::move(texts)) {
    for (std::wstring& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  int count() const { return static_cast<int>(texts_.size()); }
  wxChar** vector() { return pointers_.data(); }

 private:
  std::vector<std::wstring> texts_;
  std::vector<wxChar*> pointers_;
};

// The longest argument that can be of use: the longest path that the system
// opens, behind the long name of the file option. The parser looks for the
// longest option name that an argument begins with by trying each of its
// beginnings in turn, at a cost that grows with the square of its length; a
// longer argument is refused before the parser sees it.
constexpr size_t kLongestArgument = (sizeof "--file=" - 1) + (PATH_MAX - 1);

// The number of the first argument that is longer, or 0.
int FirstTooLongArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strlen(argv[i]) > kLongestArgument) return i;
  }
  return 0;
}

// Refused the way the parser refuses a command line: the usage text, then
// what is wrong.
void RefuseTooLongArgument(int argc, char** argv) {
  const int tooLong = FirstTooLongArgument(argc, argv);
  if (tooLong == 0) return;
  WideArguments name(DecodedArguments(1, argv));
  wxCmdLineParser parser;
  parser.SetCmdLine(name.count(), name.vector());
  parser.SetDesc(kOptions);
  parser.Usage();
  wxMessageOutput::Get()->Printf("Argument %d is longer than %zu bytes.\n", tooLong, kLongestArgument);
  Fail("Incorrect command line syntax, aborting", ExitStatus::SyntaxError);
}

bool FindFilePath(wxCmdLineParser& parser, std::string& path) {
  wxString text;
  if (!parser.Found("f", &text)) return false;
  path = BytesFromText(text);
  return true;
}

}  // namespace

RunSettings ParseCommandLine(int argc, char** argv, const analysis::CalendarDay& today) {
  RunSettings settings;

  RefuseTooLongArgument(argc, argv);
  WideArguments arguments(SplitCombinedSwitches(DecodedArguments(argc, argv), kOptions));
  wxCmdLineParser parser;
  parser.SetCmdLine(arguments.count(), arguments.vector());
  parser.SetDesc(kOptions);
  const int parsed = parser.Parse(true);
  if (parsed == -1) {
    wxLogMessage("%s", "Help was given, terminating.");
    throw ExitCode{ExitStatus::Success};
  }
  if (parsed != 0 || !ColumnsInRange(parser) || !FormatKnown(parser, settings.format) || !DepthInRange(parser) ||
      !HistoryUnitKnown(parser) || !PeriodAlone(parser))
    Fail("Incorrect command line syntax, aborting", ExitStatus::SyntaxError);

  settings.pause = parser.Found("p");
  if (!FindFilePath(parser, settings.filePath))
    Fail("Need to specify varnolt file with -f switch, terminating", ExitStatus::MissingInput);
  varnolt::analysis::LocalTimeConverter converter;
  ParseDateOption(parser, "s", converter, settings.startDate, "Can't parse start date, terminating");
  ParseDateOption(parser, "e", converter, settings.endDate, "Can't parse end date, terminating");
  ParsePeriodOption(parser, today, converter, settings);
  parser.Found("c", &settings.columns);
  settings.quiet = parser.Found("q");
  settings.verbose = parser.Found("v");
  if (long depth = 0; parser.Found("depth", &depth)) settings.depth = depth;
  settings.allTopTasks = parser.Found("all");
  if (wxString unit; parser.Found("history", &unit)) settings.history = *ReadHistoryUnit(unit);
  return settings;
}

}  // namespace varnolt::app
