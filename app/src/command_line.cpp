#include "app/command_line.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/cmdline.h>
#include <wx/log.h>
#include <wx/msgout.h>

#include "analysis/calendar_period.h"
#include "analysis/carried_days.h"
#include "analysis/forecast.h"
#include "analysis/forecast_generator.h"
#include "analysis/local_time.h"
#include "app/exit_code.h"
#include "app/exit_status.h"
#include "byte_text.h"
#include "combined_switches.h"
#include "date_as_written.h"
#include "held_messages.h"
#include "report/csv_table.h"
#include "report/report_format.h"

namespace varnolt::app {

namespace {

using analysis::HistoryUnit;

// What reading the command line found wrong. A command line with several
// faults is refused for the first of the earliest kind, in this order.
enum class Fault {
  Form,         // a value of the wrong form: the command line is rejected
  Combination,  // options that cannot be given together: rejected as well
  Absence,      // an option that the run needs is missing
  Meaning,      // a value of the right form that names no date or period
};

struct Refusal {
  Fault fault;
  // A rejection's explanation, written after the usage text and ending in a
  // new line, or the message that is logged.
  wxString text;
};

// The last value that the command line gave an option, and the option's
// name as it was written there.
struct GivenValue {
  wxString name;
  wxString text;    // of an option read as text
  long number = 0;  // of an option read as a number
};

// What the rows' readers read into, and what they read with.
struct Reading {
  RunSettings settings;
  const analysis::CalendarDay& today;
  analysis::LocalTimeConverter converter;
  bool boundGiven;  // "s" or "e" was given
  // The value of every row, the rows' order, for the options that depend on
  // others.
  const std::vector<std::optional<GivenValue>>& given;
  // What a forecast asks for, set once every row is read.
  uint32_t paceWeeks = analysis::kDefaultPaceWeeks;
  std::optional<analysis::CalendarDay> asOf;
};

// Checks the value of a given option and stores it in the settings, or
// tells what is wrong with it.
using Reader = std::optional<Refusal> (*)(const GivenValue& value, Reading& reading);

// One option: its kind, its names, its line of the usage text, its check
// and where its value goes.
struct OptionRow {
  wxCmdLineEntryType kind;
  const char* shortName;  // nullptr: none
  const char* longName;   // nullptr: none
  const char* description;
  wxCmdLineParamType shownType;  // of the value, in the usage text
  wxCmdLineParamType readType;   // of the value, as the parser reads it
  int flags;
  Reader read;             // nullptr: nothing to read
  const char* whenAbsent;  // the message of a run without it; nullptr when it may be left out
};

// The parser itself answers a help switch.
constexpr OptionRow HelpSwitch(const char* shortName) {
  return {wxCMD_LINE_SWITCH,   shortName, "help",  "show this help message", wxCMD_LINE_VAL_NONE,
          wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP, nullptr, nullptr};
}

constexpr OptionRow Switch(const char* shortName, const char* longName, const char* description, Reader read) {
  return {wxCMD_LINE_SWITCH, shortName, longName, description, wxCMD_LINE_VAL_NONE, wxCMD_LINE_VAL_NONE, 0, read,
          nullptr};
}

constexpr OptionRow Option(const char* shortName, const char* longName, const char* description,
                           wxCmdLineParamType type, Reader read, const char* whenAbsent = nullptr) {
  return {wxCMD_LINE_OPTION, shortName, longName, description, type, type, 0, read, whenAbsent};
}

// A number that the parser's long may not hold: shown as a number, read
// as text.
constexpr OptionRow WideNumberOption(const char* shortName, const char* longName, const char* description,
                                     Reader read) {
  return {wxCMD_LINE_OPTION, shortName, longName, description, wxCMD_LINE_VAL_NUMBER, wxCMD_LINE_VAL_STRING, 0, read,
          nullptr};
}

std::optional<Refusal> Accepted() { return std::nullopt; }

std::optional<Refusal> Refused(Fault fault, wxString text) { return Refusal{fault, std::move(text)}; }

template <bool RunSettings::*kSetting>
std::optional<Refusal> SetSwitch(const GivenValue&, Reading& reading) {
  reading.settings.*kSetting = true;
  return Accepted();
}

// The parser reads the count into a 64-bit long; a count that a 32-bit long
// cannot hold is refused the way the parser refuses a malformed number.
std::optional<Refusal> ReadColumns(const GivenValue& value, Reading& reading) {
  if (value.number < INT32_MIN || value.number > INT32_MAX)
    return Refused(Fault::Form, wxString::Format("'%ld' is out of range for option '%s'.\n", value.number, value.name));
  reading.settings.columns = value.number;
  return Accepted();
}

std::optional<Refusal> ReadFormat(const GivenValue& value, Reading& reading) {
  const std::optional<report::ReportFormat> format = report::ParseReportFormat(BytesFromText(value.text));
  if (!format)
    return Refused(Fault::Form,
                   wxString::Format("'%s' is not a format for option '%s': use text, csv, json, html, xlsx or jsonl.\n",
                                    value.text, value.name));
  reading.settings.format = *format;
  return Accepted();
}

// The parser's own reading of a number: the whole text, in base 10, as a
// long; but where a whole number is past the largest long it is read as the
// largest, which already reports every level.
std::optional<long> WholeNumberOf(const wxString& text) {
  const std::wstring wide = text.ToStdWstring();
  wchar_t* end = nullptr;
  errno = 0;
  const long number = std::wcstol(wide.c_str(), &end, 10);
  if (end == wide.c_str() || *end != L'\0') return std::nullopt;
  if (errno == ERANGE && number != LONG_MAX) return std::nullopt;
  return number;
}

// A depth counts levels below the top task: none is negative.
std::optional<Refusal> ReadDepth(const GivenValue& value, Reading& reading) {
  const std::optional<long> depth = WholeNumberOf(value.text);
  if (!depth)
    return Refused(Fault::Form, wxString::Format("'%s' is not a correct numeric value for option '%s'.\n", value.text,
                                                 value.name));
  if (*depth < 0)
    return Refused(Fault::Form, wxString::Format("'%ld' is out of range for option '%s'.\n", *depth, value.name));
  reading.settings.depth = *depth;
  return Accepted();
}

std::optional<Refusal> ReadHistory(const GivenValue& value, Reading& reading) {
  if (value.text == "week") {
    reading.settings.history = HistoryUnit::Week;
  } else if (value.text == "month") {
    reading.settings.history = HistoryUnit::Month;
  } else {
    return Refused(Fault::Form, wxString::Format("'%s' is not a correct value for option '%s': week or month.\n",
                                                 value.text, value.name));
  }
  return Accepted();
}

// The dependency's parser reads the date, as its midnight; where the clocks
// skip that midnight it moves it by an amount that depends on the day of the
// run, but half a day later is always on the date it read. That date's
// midnight is taken to an instant by the rule of the completion stamps, so
// that a bound and a stamp of the same local time are the same instant.
std::optional<analysis::CalendarDay> ParseDayOption(const wxString& text) {
  wxString::const_iterator end;
  wxDateTime parsed;
  if (!parsed.ParseDate(text, &end)) return std::nullopt;
  const analysis::CalendarDay day = analysis::LocalTimeOfParsed(parsed + wxTimeSpan::Hours(12)).date;
  if (!IsDateReadAsWritten(text, end, day)) return std::nullopt;
  return day;
}

std::optional<wxDateTime> ParseDateOption(const wxString& text, analysis::LocalTimeConverter& converter) {
  const std::optional<analysis::CalendarDay> day = ParseDayOption(text);
  if (!day) return std::nullopt;
  analysis::LocalTime midnight;
  midnight.date = *day;
  return converter.instantOf(midnight);
}

std::optional<Refusal> ReadStartDate(const GivenValue& value, Reading& reading) {
  const std::optional<wxDateTime> date = ParseDateOption(value.text, reading.converter);
  if (!date) return Refused(Fault::Meaning, "Can't parse start date, terminating");
  reading.settings.startDate = *date;
  return Accepted();
}

std::optional<Refusal> ReadEndDate(const GivenValue& value, Reading& reading) {
  const std::optional<wxDateTime> date = ParseDateOption(value.text, reading.converter);
  if (!date) return Refused(Fault::Meaning, "Can't parse end date, terminating");
  reading.settings.endDate = *date;
  return Accepted();
}

// A period sets both bounds, so a bound of its own beside it is refused.
// The bounds of a period are its first day's midnight and its last day's
// end, both inside it.
std::optional<Refusal> ReadPeriod(const GivenValue& value, Reading& reading) {
  if (reading.boundGiven)
    return Refused(Fault::Combination,
                   wxString::Format("Option '%s' cannot be given with option 's' or 'e'.\n", value.name));
  const std::optional<analysis::CalendarPeriod> period = analysis::ParsePeriod(BytesFromText(value.text), reading.today);
  if (!period) return Refused(Fault::Meaning, "Can't parse period, terminating");
  const analysis::PeriodBounds bounds = analysis::BoundsOf(*period, reading.converter);
  reading.settings.startDate = bounds.first;
  reading.settings.endDate = bounds.last;
  reading.settings.boundsInclusive = true;
  reading.settings.period = period;
  return Accepted();
}

bool IsGiven(const Reading& reading, const char* longName);

// A table is one of the CSV form's, and only one that the run makes: the
// history needs its unit, the sums are those over every top task, the
// forecast needs its switch, and the summary is a table of its own. The
// format and the options that make the history and the sums come earlier in
// the rows, so they are read by now; the switches are known to be given
// before any row is read.
std::optional<Refusal> ReadCsvTable(const GivenValue& value, Reading& reading) {
  const std::optional<report::CsvTable> table = report::ParseCsvTable(BytesFromText(value.text));
  if (!table)
    return Refused(Fault::Form,
                   wxString::Format("'%s' is not a table for option '%s': use tasks, history, totals or forecast.\n",
                                    value.text, value.name));
  const RunSettings& settings = reading.settings;
  if (settings.format != report::ReportFormat::Csv)
    return Refused(Fault::Combination,
                   wxString::Format("Option '%s' is for the CSV report alone (-o csv).\n", value.name));
  if (*table == report::CsvTable::History && settings.history == HistoryUnit::None)
    return Refused(Fault::Combination,
                   wxString::Format("'history' for option '%s' needs option 'history'.\n", value.name));
  if (*table == report::CsvTable::Totals && !settings.allTopTasks)
    return Refused(Fault::Combination, wxString::Format("'totals' for option '%s' needs option 'all'.\n", value.name));
  if (*table == report::CsvTable::Forecast && !IsGiven(reading, "forecast"))
    return Refused(Fault::Combination,
                   wxString::Format("'forecast' for option '%s' needs option 'forecast'.\n", value.name));
  // The summary's own table holds its weeks or months and its sums.
  if ((*table == report::CsvTable::History || *table == report::CsvTable::Totals) && IsGiven(reading, "summary"))
    return Refused(Fault::Combination,
                   wxString::Format("Option 'summary' writes a table of its own: use tasks (the summary) or forecast "
                                    "for option '%s'.\n",
                                    value.name));
  reading.settings.csvTable = *table;
  return Accepted();
}

// The chosen task is the only top: no others to report beside it.
std::optional<Refusal> ReadTask(const GivenValue& value, Reading& reading) {
  std::optional<analysis::TaskPath> path = analysis::ParseTaskPath(BytesFromText(value.text));
  if (!path)
    return Refused(Fault::Form,
                   wxString::Format("'%s' is not a task path for option '%s': names joined by /, a / in a name "
                                    "written \\/ and a backslash \\\\.\n",
                                    value.text, value.name));
  if (IsGiven(reading, "all"))
    return Refused(Fault::Combination,
                   wxString::Format("Option '%s' cannot be given with option 'all'.\n", value.name));
  reading.settings.task = std::move(path);
  return Accepted();
}

// Open work has neither a completion period nor completed hours to tally.
std::optional<Refusal> ReadOpen(const GivenValue& value, Reading& reading) {
  if (reading.boundGiven || IsGiven(reading, "period"))
    return Refused(Fault::Combination,
                   wxString::Format("Option '%s' cannot be given with option 's', 'e' or 'period': a completion "
                                    "period and open work exclude each other.\n",
                                    value.name));
  if (IsGiven(reading, "history"))
    return Refused(Fault::Combination,
                   wxString::Format("Option '%s' cannot be given with option 'history': open work has no completed "
                                    "hours to tally.\n",
                                    value.name));
  reading.settings.openOnly = true;
  return Accepted();
}

std::optional<Refusal> ReadSummary(const GivenValue& /*value*/, Reading& reading) {
  reading.settings.summary = true;
  return Accepted();
}

std::optional<Refusal> ReadOrder(const GivenValue& value, Reading& reading) {
  const std::optional<analysis::TaskOrder> order = analysis::ParseTaskOrder(BytesFromText(value.text));
  if (!order)
    return Refused(Fault::Form,
                   wxString::Format("'%s' is not an order for option '%s': completed, date, hours, remaining or "
                                    "name, behind a - to reverse it.\n",
                                    value.text, value.name));
  reading.settings.order = *order;
  return Accepted();
}

// The pace and the day of a forecast mean nothing without one.
std::optional<Refusal> RefuseWithoutForecast(const GivenValue& value, const Reading& reading) {
  if (IsGiven(reading, "forecast")) return Accepted();
  return Refused(Fault::Combination,
                 wxString::Format("Option '%s' cannot be given without option 'forecast'.\n", value.name));
}

std::optional<Refusal> ReadPaceWeeks(const GivenValue& value, Reading& reading) {
  if (std::optional<Refusal> refusal = RefuseWithoutForecast(value, reading)) return refusal;
  if (value.number < 1 || value.number > long{analysis::kMostPaceWeeks})
    return Refused(Fault::Form, wxString::Format("'%ld' is out of range for option '%s': 1 to %u weeks.\n",
                                                 value.number, value.name, analysis::kMostPaceWeeks));
  reading.paceWeeks = static_cast<uint32_t>(value.number);
  return Accepted();
}

std::optional<Refusal> ReadAsOf(const GivenValue& value, Reading& reading) {
  if (std::optional<Refusal> refusal = RefuseWithoutForecast(value, reading)) return refusal;
  const std::optional<analysis::CalendarDay> day = ParseDayOption(value.text);
  if (!day) return Refused(Fault::Meaning, "Can't parse as-of date, terminating");
  reading.asOf = day;
  return Accepted();
}

// A count of threads: a whole number of 1 or more, the count that the
// variable gives too.
std::optional<size_t> ThreadCountOf(long number) {
  if (number < 1) return std::nullopt;
  return static_cast<size_t>(number);
}

std::optional<Refusal> ReadThreads(const GivenValue& value, Reading& reading) {
  const std::optional<size_t> threads = ThreadCountOf(value.number);
  if (!threads)
    return Refused(Fault::Form, wxString::Format("'%ld' is out of range for option '%s': 1 or more threads.\n",
                                                 value.number, value.name));
  reading.settings.threads = threads;
  return Accepted();
}

std::optional<Refusal> ReadFilePath(const GivenValue& value, Reading& reading) {
  reading.settings.filePath = BytesFromText(value.text);
  return Accepted();
}

// In the order of the usage text.
const OptionRow kOptions[] = {
    HelpSwitch("h"),
    HelpSwitch("?"),
    Switch("v", "verbose", "be verbose", SetSwitch<&RunSettings::verbose>),
    Switch("q", "quiet", "be quiet", SetSwitch<&RunSettings::quiet>),
    Option("s", "start", "filter by start date (mm/dd/yyyy)", wxCMD_LINE_VAL_STRING, ReadStartDate),
    Option("e", "end", "filter by end date (mm/dd/yyyy)", wxCMD_LINE_VAL_STRING, ReadEndDate),
    Option("f", "file", "path and name of varnolt file", wxCMD_LINE_VAL_STRING, ReadFilePath,
           "Need to specify varnolt file with -f switch, terminating"),
    Switch("p", "pause", "pause at the end of the program", SetSwitch<&RunSettings::pause>),
    Option("c", "colums", "number of colums on the console screen (for text formatting)", wxCMD_LINE_VAL_NUMBER,
           ReadColumns),
    Option("o", "format", "report format: text (the default), csv, json, html, xlsx or jsonl", wxCMD_LINE_VAL_STRING,
           ReadFormat),
    WideNumberOption(nullptr, "depth", "report only the tasks at most this many levels below the top task", ReadDepth),
    Switch(nullptr, "all", "report every top-level task, and the sums over them all",
           SetSwitch<&RunSettings::allTopTasks>),
    Option(nullptr, "period",
           "report the tasks completed in whole local days: today, yesterday, this-week, last-week, this-month, "
           "last-month, this-year, last-year, YYYY, YYYY-MM, YYYY-Www or YYYY-MM-DD..YYYY-MM-DD",
           wxCMD_LINE_VAL_STRING, ReadPeriod),
    Option(nullptr, "history", "add the hours done in each week or month (week or month)", wxCMD_LINE_VAL_STRING,
           ReadHistory),
    Option(nullptr, "table",
           "the one table that -o csv writes: tasks (the default), history (with --history), totals (with --all) or "
           "forecast (with --forecast)",
           wxCMD_LINE_VAL_STRING, ReadCsvTable),
    Option(nullptr, "task",
           "report the sub-tree of one task: its name, or the names from a top-level task down joined by /",
           wxCMD_LINE_VAL_STRING, ReadTask),
    Switch(nullptr, "open", "report only the tasks not completed, and the completed ones above them",
           ReadOpen),
    Option(nullptr, "sort",
           "order the tasks, in the indented outline each task's sub-tasks: completed (the default), date, hours, "
           "remaining or name, behind a - to reverse",
           wxCMD_LINE_VAL_STRING, ReadOrder),
    Switch(nullptr, "summary",
           "report a table of the hours done by project in place of the tasks: the tasks down to --depth levels "
           "(1 without it), by week or month with --history",
           ReadSummary),
    Switch(nullptr, "version", "show the program's name and version, and do nothing else",
           SetSwitch<&RunSettings::showVersion>),
    Switch(nullptr, "forecast", "add when the remaining hours are done at the pace of the last weeks, with its odds",
           nullptr),
    Option(nullptr, "pace-weeks", "the whole weeks before today that give the forecast's pace (1 to 520, default 12)",
           wxCMD_LINE_VAL_NUMBER, ReadPaceWeeks),
    Option(nullptr, "as-of", "make the forecast as on this day (mm/dd/yyyy), not today", wxCMD_LINE_VAL_STRING,
           ReadAsOf),
    Option(nullptr, "threads",
           "the most threads each stage of the run takes (1 or more; default: VARNOLT_ANALYZER_THREADS, else the "
           "CPUs the run may use, up to 8)",
           wxCMD_LINE_VAL_NUMBER, ReadThreads),
};

bool IsGiven(const Reading& reading, const char* longName) {
  for (size_t row = 0; row < std::size(kOptions); ++row) {
    const char* name = kOptions[row].longName;
    if (reading.given[row] && name != nullptr && std::strcmp(name, longName) == 0) return true;
  }
  return false;
}

enum class ValueTypes { Shown, Read };
enum class Names { Together, Apart };

// The rows as a table of the dependency's: with the values' types as the
// usage text shows them or as the parser reads them, and with an option's
// two names on one entry or each on an entry of its own.
std::vector<wxCmdLineEntryDesc> EntryTable(ValueTypes types, Names names) {
  std::vector<wxCmdLineEntryDesc> table;
  for (const OptionRow& row : kOptions) {
    const wxCmdLineParamType type = types == ValueTypes::Shown ? row.shownType : row.readType;
    const bool apart = names == Names::Apart && row.shortName != nullptr && row.longName != nullptr;
    table.push_back({row.kind, row.shortName, apart ? nullptr : row.longName, row.description, type, row.flags});
    if (apart) table.push_back({row.kind, nullptr, row.longName, row.description, type, row.flags});
  }
  table.push_back({wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0});
  return table;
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

[[noreturn]] void Fail(const wxString& message, ExitStatus status) {
  wxLogError("%s", message);
  throw ExitCode{status};
}

// The usage text names the program as the process was started; `program`
// holds that first argument, or nothing.
void WriteUsage(const std::vector<std::wstring>& program) {
  WideArguments name(program);
  const std::vector<wxCmdLineEntryDesc> table = EntryTable(ValueTypes::Shown, Names::Together);
  wxCmdLineParser parser;
  parser.SetCmdLine(name.count(), name.vector());
  parser.SetDesc(table.data());
  parser.Usage();
}

// Every rejected command line, whether the parser or the program found it
// wrong: the usage text, what is wrong, and the line that ends the run.
[[noreturn]] void Reject(const std::vector<std::wstring>& program, const wxString& explanation) {
  WriteUsage(program);
  wxMessageOutput::Get()->Printf("%s", explanation);
  Fail("Incorrect command line syntax, aborting", ExitStatus::SyntaxError);
}

[[noreturn]] void Refuse(const std::vector<std::wstring>& program, const Refusal& refusal) {
  if (refusal.fault == Fault::Form || refusal.fault == Fault::Combination) Reject(program, refusal.text);
  Fail(refusal.text, ExitStatus::MissingInput);
}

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

void RefuseTooLongArgument(int argc, char** argv, const std::vector<std::wstring>& program) {
  const int tooLong = FirstTooLongArgument(argc, argv);
  if (tooLong == 0) return;
  Reject(program, wxString::Format("Argument %d is longer than %zu bytes.\n", tooLong, kLongestArgument));
}

// The parser's reading of the arguments, with the values' types that the
// readers take. What it would write, the explanation of a refusal, is held:
// the usage text that goes before it shows the values' types of the user.
struct ParserReading {
  int result;  // as Parse returns it: 0 accepted, -1 help, else refused
  wxString explanation;
};

ParserReading ReadArguments(wxCmdLineParser& parser, WideArguments& arguments, const wxCmdLineEntryDesc* table) {
  parser.SetCmdLine(arguments.count(), arguments.vector());
  parser.SetDesc(table);
  HeldMessages held;
  const int result = parser.Parse(false);
  return {result, held.text()};
}

// Whether an argument that the parser hands back is of the row: an entry
// of a table with the names apart has one of the row's names.
bool IsOfRow(const wxCmdLineArg& argument, const OptionRow& row) {
  const wxString shortName = argument.GetShortName();
  if (!shortName.empty()) return row.shortName != nullptr && shortName == row.shortName;
  return row.longName != nullptr && argument.GetLongName() == row.longName;
}

// For each row, the value of its last argument, which is the one in force,
// and the name it was given by: the parser reads an accepted command line
// again with each name on an entry of its own. It cannot decide there
// whether the command line is accepted, as an entry without a long name
// has the empty one, which "--=" names.
std::vector<std::optional<GivenValue>> GivenValues(WideArguments& arguments) {
  const std::vector<wxCmdLineEntryDesc> table = EntryTable(ValueTypes::Read, Names::Apart);
  wxCmdLineParser parser;
  ReadArguments(parser, arguments, table.data());
  std::vector<std::optional<GivenValue>> given(std::size(kOptions));
  for (const wxCmdLineArg& argument : parser.GetArguments()) {
    size_t row = 0;
    while (row < given.size() && !IsOfRow(argument, kOptions[row])) ++row;
    if (row == given.size()) continue;  // every entry comes from a row
    GivenValue& value = given[row].emplace();
    value.name = argument.GetShortName().empty() ? argument.GetLongName() : argument.GetShortName();
    // A switch has no value, nor a type to ask for.
    if (argument.GetKind() != wxCMD_LINE_OPTION) continue;
    if (argument.GetType() == wxCMD_LINE_VAL_STRING) value.text = argument.GetStrVal();
    if (argument.GetType() == wxCMD_LINE_VAL_NUMBER) value.number = argument.GetLongVal();
  }
  return given;
}

// The count that the variable gives where --threads is not given: unset
// or empty, none. Any other text than a count ends the run as a bad value
// of the option does, with the variable named in place of the usage text.
std::optional<size_t> ThreadsFromVariable(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  const std::optional<long> number = WholeNumberOf(TextFromBytes(text));
  std::optional<size_t> threads;
  if (number) threads = ThreadCountOf(*number);
  if (!threads)
    Fail(wxString::Format("'%s' is not a count of threads for %s: a whole number of 1 or more, aborting",
                          TextFromBytes(text), kThreadsVariable),
         ExitStatus::SyntaxError);
  return threads;
}

bool GivenByShortName(const std::vector<std::optional<GivenValue>>& given, const char* name) {
  for (size_t row = 0; row < given.size(); ++row) {
    const char* shortName = kOptions[row].shortName;
    if (given[row] && shortName != nullptr && std::strcmp(shortName, name) == 0) return true;
  }
  return false;
}

}  // namespace

RunSettings ParseCommandLine(int argc, char** argv, const analysis::CalendarDay& today, const char* threadsVariable) {
  const std::vector<std::wstring> program = DecodedArguments(argc > 0 ? 1 : 0, argv);
  RefuseTooLongArgument(argc, argv, program);
  const std::vector<wxCmdLineEntryDesc> table = EntryTable(ValueTypes::Read, Names::Together);
  WideArguments arguments(SplitCombinedSwitches(DecodedArguments(argc, argv), table.data()));
  wxCmdLineParser parser;
  const ParserReading parsed = ReadArguments(parser, arguments, table.data());
  if (parsed.result == -1) {
    WriteUsage(program);
    wxLogMessage("%s", "Help was given, terminating.");
    throw ExitCode{ExitStatus::Success};
  }
  if (parsed.result != 0) Reject(program, parsed.explanation);
  // Whatever else the command line asks, the version is all a run with it
  // does: the other options are not read.
  if (parser.Found("version")) {
    RunSettings version;
    version.showVersion = true;
    return version;
  }

  const std::vector<std::optional<GivenValue>> given = GivenValues(arguments);
  Reading reading{RunSettings(), today, analysis::LocalTimeConverter(),
                  GivenByShortName(given, "s") || GivenByShortName(given, "e"), given,
                  analysis::kDefaultPaceWeeks, std::nullopt};
  std::optional<Refusal> first;
  for (size_t row = 0; row < given.size(); ++row) {
    const OptionRow& option = kOptions[row];
    std::optional<Refusal> refusal;
    if (given[row] && option.read != nullptr) refusal = option.read(*given[row], reading);
    if (!given[row] && option.whenAbsent != nullptr) refusal = Refusal{Fault::Absence, option.whenAbsent};
    if (refusal && (!first || refusal->fault < first->fault)) first = std::move(refusal);
  }
  if (first) Refuse(program, *first);
  if (IsGiven(reading, "forecast")) {
    const analysis::ForecastRequest request{analysis::DayNumberOf(reading.asOf.value_or(today)), reading.paceWeeks};
    // The reports write no day before the first carried one, a pace week's
    // Monday included.
    if (analysis::FirstPaceDay(request) < analysis::DayNumberOf(analysis::kFirstCarriedDay))
      Fail("The forecast's weeks would begin before 0001-01-01, terminating", ExitStatus::MissingInput);
    reading.settings.forecast = request;
  }
  if (!IsGiven(reading, "threads")) reading.settings.threads = ThreadsFromVariable(threadsVariable);
  return reading.settings;
}

}  // namespace varnolt::app
