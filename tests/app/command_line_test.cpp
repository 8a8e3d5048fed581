#include "app/command_line.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "analysis/local_time.h"
#include "app/exit_code.h"
#include "held_messages.h"
#include "support/exit_status_print.h"

namespace varnolt::app {

namespace {

// A Thursday; the real date is never read.
const analysis::CalendarDay kToday{2026, 12, 24};

class CommandLine : public ::testing::Test {
 protected:
  RunSettings Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "varnolt-analyzer");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(args.size()), argv.data(), kToday, threadsVariable);
  }

  // The exit code that the command line ends the run with, what the
  // parser's message output was given (the usage text and the explanation
  // of a rejection), and what was logged.
  struct Ending {
    ExitStatus code = ExitStatus::Success;
    std::string written;
    std::string logged;
  };

  Ending ParseToTheEnd(std::vector<std::string> args) {
    HeldMessages held;
    wxLogBuffer log;
    wxLog* const previousLog = wxLog::SetActiveTarget(&log);
    Ending ending;
    try {
      Parse(std::move(args));
      ADD_FAILURE() << "no exit code thrown";
    } catch (const ExitCode& exit) {
      ending.code = exit.status;
    }
    // A change of target writes out the buffer of the one it replaces.
    ending.logged = std::string(log.GetBuffer().utf8_str());
    wxLog::SetActiveTarget(previousLog);
    ending.written = std::string(held.text().utf8_str());
    return ending;
  }

  wxInitializer library;
  // The value of the threads variable that Parse passes; unset unless a
  // case sets it.
  const char* threadsVariable = nullptr;
};

std::string LastLine(const std::string& text) {
  const size_t end = text.empty() || text.back() != '\n' ? text.size() : text.size() - 1;
  const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

TEST_F(CommandLine, DatesAreMidnightLocalTime) {
  const RunSettings settings = Parse({"-f", "x.xml", "-s", "03/15/2007", "-e", "12/01/2008"});
  ASSERT_TRUE(settings.startDate.IsValid());
  EXPECT_EQ(settings.startDate, wxDateTime(15, wxDateTime::Mar, 2007, 0, 0, 0));
  // The month comes first: 12/01/2008 is 1 December, not 12 January.
  EXPECT_EQ(settings.endDate, wxDateTime(1, wxDateTime::Dec, 2008, 0, 0, 0));
  EXPECT_EQ(settings.filePath, "x.xml");
}

// A period's bounds are its first day's midnight and its last day's end,
// both inside it.
TEST_F(CommandLine, PeriodSetsInclusiveBounds) {
  const RunSettings month = Parse({"-f", "x.xml", "--period=2026-02"});
  EXPECT_EQ(month.startDate, wxDateTime(1, wxDateTime::Feb, 2026, 0, 0, 0));
  EXPECT_EQ(month.endDate, wxDateTime(28, wxDateTime::Feb, 2026, 23, 59, 59, 999));
  EXPECT_TRUE(month.boundsInclusive);
  const RunSettings week = Parse({"-f", "x.xml", "--period", "this-week"});
  // kToday is Thursday 24 December 2026, so a week that runs from Monday to Sunday spans the 21st
  // to the 27th.
  EXPECT_EQ(week.startDate, wxDateTime(21, wxDateTime::Dec, 2026, 0, 0, 0));
  EXPECT_EQ(week.endDate, wxDateTime(27, wxDateTime::Dec, 2026, 23, 59, 59, 999));
  EXPECT_FALSE(Parse({"-f", "x.xml", "-s", "03/15/2007"}).boundsInclusive);
}

// The dependency's parser keeps only the low 16 bits of a year and takes a
// minus sign for a separator: a date that it would read as another year, or
// one outside the years 1 to 9999, is unreadable, for either bound.
TEST_F(CommandLine, DatesAreReadAsWrittenOrNotAtAll) {
  const analysis::CalendarDay unreadable{0, 0, 0};
  const struct {
    const char* text;
    analysis::CalendarDay day;
  } cases[] = {
      {"12/31/9999", {9999, 12, 31}},
      {"1/1/1", {1, 1, 1}},
      {"01/01/0009999", {9999, 1, 1}},
      {"2026-03-15", {2026, 3, 15}},
      {"15-Mar-2026", {2026, 3, 15}},
      {"03/15/2007 -5 99999", {2007, 3, 15}},  // what follows the date is not read
      {"31 Dec 99999", unreadable},
      {"99999-12-31", unreadable},
      {"1/1/67562", unreadable},  // 2026 in 16 bits
      {"1/1/12345678901", unreadable},
      {"31 Dec 10000", unreadable},
      {"31 Dec 0", unreadable},
      {"1/1/00000", unreadable},
      {"1/1/-5", unreadable},
      {"Jan 1 -44", unreadable},
      {"-3/15/2007", unreadable},
  };
  for (const auto& c : cases) {
    for (const char* option : {"-s", "-e"}) {
      try {
        const RunSettings settings = Parse({"-f", "x.xml", option, c.text});
        const wxDateTime& date = option[1] == 's' ? settings.startDate : settings.endDate;
        const analysis::CalendarDay day = analysis::LocalTimeAt(date).date;
        EXPECT_EQ((std::vector<int>{day.year, day.month, day.day}),
                  (std::vector<int>{c.day.year, c.day.month, c.day.day}))
            << option << " " << c.text;
      } catch (const ExitCode& exit) {
        EXPECT_EQ(c.day.year, 0) << option << " " << c.text << " is unreadable";
        EXPECT_EQ(exit.status, ExitStatus::MissingInput);
      }
    }
  }
}

// Bytes that are no valid UTF-8, and UTF-8 that stands for the characters
// such bytes are held as on their way through the parser, come out as given.
TEST_F(CommandLine, FilePathKeepsItsBytes) {
  const std::string names[] = {
      "dossier \xc3\xa9t\xc3\xa9/outline.xml", "100% %s.xml", "caf\xe9.xml", "\xff", "\xf4\x80\x83\xa9",
      "\xed\xb3\xa9", "",
  };
  for (const std::string& name : names) {
    EXPECT_EQ(Parse({"-f", name}).filePath, name);
    EXPECT_EQ(Parse({"--file=" + name}).filePath, name);
  }
}

TEST_F(CommandLine, TextAfterTheDateIsIgnored) {
  const RunSettings settings = Parse({"-f", "x.xml", "-s", "03/15/2007 and more"});
  EXPECT_EQ(settings.startDate, wxDateTime(15, wxDateTime::Mar, 2007, 0, 0, 0));
}

TEST_F(CommandLine, DefaultsWithoutOptions) {
  const RunSettings settings = Parse({"-f", "x.xml"});
  EXPECT_FALSE(settings.startDate.IsValid());
  EXPECT_FALSE(settings.endDate.IsValid());
  EXPECT_EQ(settings.columns, 75);
  EXPECT_FALSE(settings.pause);
  EXPECT_FALSE(settings.quiet);
  EXPECT_FALSE(settings.verbose);
}

TEST_F(CommandLine, SwitchesAndColumns) {
  const RunSettings settings = Parse({"--file=x.xml", "-c", "120", "-p", "-q", "-v"});
  EXPECT_EQ(settings.columns, 120);
  EXPECT_TRUE(settings.pause);
  EXPECT_TRUE(settings.quiet);
  EXPECT_TRUE(settings.verbose);
}

TEST_F(CommandLine, ColumnCountsAtTheEdgesOf32Bits) {
  // These are the two ends of the signed 32-bit range. One step beyond either end is a syntax
  // error in the failure table below.
  EXPECT_EQ(Parse({"-f", "x", "--colums=2147483647"}).columns, 2147483647);
  EXPECT_EQ(Parse({"-f", "x", "--colums=-2147483648"}).columns, -2147483648L);
  EXPECT_EQ(Parse({"-f", "x", "--colums=0"}).columns, 0);
}

// The longest path that the system opens still fits behind "--file=".
TEST_F(CommandLine, LongestPathIsTaken) {
  // One slash and 4094 letters make 4095 bytes; the 7 bytes of "--file=" bring the argument to
  // 4102.
  const std::string path = "/" + std::string(4094, 'a');
  EXPECT_EQ(Parse({"--file=" + path}).filePath, path);
}

TEST_F(CommandLine, ReportChoices) {
  const RunSettings none = Parse({"-f", "x.xml"});
  EXPECT_FALSE(none.depth);
  EXPECT_FALSE(none.allTopTasks);
  EXPECT_EQ(none.history, varnolt::analysis::HistoryUnit::None);
  EXPECT_FALSE(none.summary);

  const RunSettings set = Parse({"-f", "x.xml", "--depth=0", "--all", "--history=month", "--summary"});
  EXPECT_EQ(set.depth, 0L);
  EXPECT_TRUE(set.allTopTasks);
  EXPECT_TRUE(set.summary);
  EXPECT_EQ(set.history, varnolt::analysis::HistoryUnit::Month);

  const RunSettings apart = Parse({"-f", "x.xml", "--depth", "9223372036854775807", "--history", "week"});
  EXPECT_EQ(apart.depth, 9223372036854775807L);
  EXPECT_EQ(apart.history, varnolt::analysis::HistoryUnit::Week);
}

TEST_F(CommandLine, CsvTableChoices) {
  using report::CsvTable;
  EXPECT_EQ(Parse({"-f", "x", "-o", "csv"}).csvTable, CsvTable::Tasks);
  EXPECT_EQ(Parse({"-f", "x", "-o", "csv", "--all", "--history=week", "--table=tasks"}).csvTable, CsvTable::Tasks);
  EXPECT_EQ(Parse({"-f", "x", "--history=month", "--table=history", "-o", "csv"}).csvTable, CsvTable::History);
  EXPECT_EQ(Parse({"--table", "totals", "-f", "x", "--all", "--format=csv"}).csvTable, CsvTable::Totals);
  // The switch comes after the table in the rows, and before it here.
  EXPECT_EQ(Parse({"-f", "x", "--forecast", "-o", "csv", "--table=forecast"}).csvTable, CsvTable::Forecast);
}

// A table is the CSV report's, and one that the run makes: any other use
// rejects the command line, the text report's as well.
TEST_F(CommandLine, CsvTableOutsideItsRunIsRejected) {
  const struct {
    std::vector<std::string> args;
    const char* explanation;
  } cases[] = {
      {{"--table=tasks"}, "Option 'table' is for the CSV report alone (-o csv)."},
      {{"-o", "text", "--all", "--table=totals"}, "Option 'table' is for the CSV report alone (-o csv)."},
      {{"-o", "json", "--table=tasks"}, "Option 'table' is for the CSV report alone (-o csv)."},
      {{"--table=history", "-o", "html", "--history=week"}, "Option 'table' is for the CSV report alone (-o csv)."},
      {{"-o", "csv", "--all", "--table=history"}, "'history' for option 'table' needs option 'history'."},
      {{"-o", "csv", "--history=week", "--table=totals"}, "'totals' for option 'table' needs option 'all'."},
      {{"-o", "csv", "--all", "--table=forecast"}, "'forecast' for option 'table' needs option 'forecast'."},
      {{"-o", "csv", "--summary", "--history=week", "--table=history"},
       "Option 'summary' writes a table of its own: use tasks (the summary) or forecast for option 'table'."},
      {{"-o", "csv", "--all", "--summary", "--table=totals"},
       "Option 'summary' writes a table of its own: use tasks (the summary) or forecast for option 'table'."},
      {{"--table=forecast", "-o", "json", "--forecast"}, "Option 'table' is for the CSV report alone (-o csv)."},
      // A malformed value comes first, the table's own or another's.
      {{"-o", "csv", "--table=sums"}, "'sums' is not a table for option 'table': use tasks, history, totals or forecast."},
      {{"--table=Tasks"}, "'Tasks' is not a table for option 'table': use tasks, history, totals or forecast."},
      {{"-o", "yaml", "--table=tasks"}, "'yaml' is not a format for option 'o': use text, csv, json, html, xlsx or jsonl."},
      {{"-o", "csv", "--history=year", "--table=history"},
       "'year' is not a correct value for option 'history': week or month."},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-f", "x"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ending ending = ParseToTheEnd(args);
    EXPECT_EQ(ending.code, ExitStatus::SyntaxError) << c.explanation;
    EXPECT_EQ(ending.written.rfind("Usage: varnolt-analyzer ", 0), 0u) << ending.written;
    EXPECT_EQ(LastLine(ending.written), c.explanation);
  }
}

// A whole number is read as the parser reads a number, and one past the
// largest long as the largest, which reports every level.
TEST_F(CommandLine, DepthReadings) {
  const struct {
    std::vector<std::string> args;
    long depth;
  } cases[] = {
      {{"--depth=0"}, 0},
      {{"--depth=+7"}, 7},
      {{"--depth= 3"}, 3},
      {{"--depth=9223372036854775807"}, LONG_MAX},
      {{"--depth=9223372036854775808"}, LONG_MAX},
      {{"--depth", "18446744073709551616"}, LONG_MAX},
      {{"--depth=99999999999999999999"}, LONG_MAX},
      {{"--depth=+99999999999999999999"}, LONG_MAX},
      {{"--depth=-5", "--depth=99999999999999999999"}, LONG_MAX},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-f", "x"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Parse(args).depth, c.depth) << c.args.back();
  }
}

// A value that the program refuses names its option as the parser's own
// explanations do: as it was written, by the argument that is in force.
TEST_F(CommandLine, RejectedValuesNameTheOptionAsWritten) {
  const struct {
    std::vector<std::string> args;
    const char* explanation;
  } cases[] = {
      {{"-o", "yaml"}, "'yaml' is not a format for option 'o': use text, csv, json, html, xlsx or jsonl."},
      {{"-oyaml"}, "'yaml' is not a format for option 'o': use text, csv, json, html, xlsx or jsonl."},
      {{"-vo", "yaml"}, "'yaml' is not a format for option 'o': use text, csv, json, html, xlsx or jsonl."},
      {{"--format=yaml"}, "'yaml' is not a format for option 'format': use text, csv, json, html, xlsx or jsonl."},
      {{"--format", "yaml"}, "'yaml' is not a format for option 'format': use text, csv, json, html, xlsx or jsonl."},
      {{"-o", "csv", "--format="}, "'' is not a format for option 'format': use text, csv, json, html, xlsx or jsonl."},
      {{"--format=csv", "-o", "yaml"}, "'yaml' is not a format for option 'o': use text, csv, json, html, xlsx or jsonl."},
      {{"-c", "2147483648"}, "'2147483648' is out of range for option 'c'."},
      {{"--colums=-2147483649"}, "'-2147483649' is out of range for option 'colums'."},
      {{"--depth=-1"}, "'-1' is out of range for option 'depth'."},
      {{"--depth", "two"}, "'two' is not a correct numeric value for option 'depth'."},
      {{"--history=year"}, "'year' is not a correct value for option 'history': week or month."},
      {{"--threads=0"}, "'0' is out of range for option 'threads': 1 or more threads."},
      {{"--threads", "-3"}, "'-3' is out of range for option 'threads': 1 or more threads."},
      {{"--threads=two"}, "'two' is not a correct numeric value for option 'threads'."},
      // The parser's own, for the same options.
      {{"-c", "7x"}, "'7x' is not a correct numeric value for option 'c'."},
      {{"--colums=7x"}, "'7x' is not a correct numeric value for option 'colums'."},
      {{"--format"}, "Option 'format' requires a value."},
      {{"-o"}, "Option 'o' requires a value."},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-f", "x"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ending ending = ParseToTheEnd(args);
    EXPECT_EQ(ending.code, ExitStatus::SyntaxError) << c.explanation;
    EXPECT_EQ(ending.written.rfind("Usage: varnolt-analyzer ", 0), 0u) << ending.written;
    EXPECT_EQ(LastLine(ending.written), c.explanation);
  }
}

// Of several faults, a malformed value ends the run first, then options
// that cannot go together, then a missing file, then a date that cannot be
// read; among values of the same kind, the first in the usage text.
TEST_F(CommandLine, FirstFaultOfSeveral) {
  const struct {
    std::vector<std::string> args;
    ExitStatus code;
    const char* explanation;  // the last line written after the usage text, or the line logged
  } cases[] = {
      {{"-f", "x", "--history=year", "--colums=2147483648", "-o", "yaml", "--depth=-1"},
       ExitStatus::SyntaxError,
       "'2147483648' is out of range for option 'colums'."},
      {{"-f", "x", "--history=year", "-o", "yaml", "--depth=-1"},
       ExitStatus::SyntaxError,
       "'yaml' is not a format for option 'o': use text, csv, json, html, xlsx or jsonl."},
      {{"-f", "x", "--history=year", "--depth=-1"}, ExitStatus::SyntaxError, "'-1' is out of range for option 'depth'."},
      {{"-f", "x", "--period=2026", "-s", "01/01/2026", "--history=year"},
       ExitStatus::SyntaxError,
       "'year' is not a correct value for option 'history': week or month."},
      {{"-f", "x", "--period=nope", "--end=someday"},
       ExitStatus::SyntaxError,
       "Option 'period' cannot be given with option 's' or 'e'."},
      {{"-s", "someday", "--period=2026", "-o", "yaml"},
       ExitStatus::SyntaxError,
       "'yaml' is not a format for option 'o': use text, csv, json, html, xlsx or jsonl."},
      {{"-s", "someday", "--period=nope"}, ExitStatus::SyntaxError,
       "Option 'period' cannot be given with option 's' or 'e'."},
      {{"--period=nope", "-c", "7"}, ExitStatus::MissingInput,
       "Need to specify varnolt file with -f switch, terminating"},
      {{"-e", "someday", "-f", "x"}, ExitStatus::MissingInput, "Can't parse end date, terminating"},
      {{"-f", "x", "-e", "someday", "-s", "someday"}, ExitStatus::MissingInput, "Can't parse start date, terminating"},
      {{"-f", "x", "--period=nope", "--depth=3"}, ExitStatus::MissingInput, "Can't parse period, terminating"},
  };
  for (const auto& c : cases) {
    const Ending ending = ParseToTheEnd(c.args);
    EXPECT_EQ(ending.code, c.code) << c.explanation;
    if (c.code == ExitStatus::SyntaxError) {
      EXPECT_EQ(LastLine(ending.written), c.explanation);
      EXPECT_NE(ending.logged.find("Incorrect command line syntax, aborting"), std::string::npos) << ending.logged;
    } else {
      EXPECT_EQ(ending.written, "") << c.explanation;
      EXPECT_NE(ending.logged.find(c.explanation), std::string::npos) << ending.logged;
      EXPECT_EQ(ending.logged.find("terminating"), ending.logged.rfind("terminating")) << ending.logged;
    }
  }
}

// The option's count, else the variable's; neither leaves the count to the
// CPUs. The variable is not read where the option is given.
TEST_F(CommandLine, ThreadCounts) {
  const struct {
    std::vector<std::string> args;
    const char* variable;
    std::optional<size_t> threads;
  } cases[] = {
      {{}, nullptr, std::nullopt},
      {{"--threads=1"}, nullptr, 1},
      {{"--threads", "12"}, nullptr, 12},
      {{"--threads=2", "--threads=5"}, nullptr, 5},
      {{}, "3", 3},
      {{}, " +4", 4},
      {{}, "1000", 1000},
      {{}, "", std::nullopt},
      {{"--threads=2"}, "6", 2},
      {{"--threads=2"}, "none", 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-f", "x"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    threadsVariable = c.variable;
    EXPECT_EQ(Parse(args).threads, c.threads) << testing::PrintToString(c.args) << " " << (c.variable ? c.variable : "unset");
  }
}

// A variable that gives no count ends the run as a rejected command line
// does, but without the usage text: the command line was right.
TEST_F(CommandLine, ThreadsVariableThatIsNoCountIsRefused) {
  for (const char* variable : {"0", "-2", "two", "4x", " ", "2.5"}) {
    threadsVariable = variable;
    const Ending ending = ParseToTheEnd({"-f", "x"});
    EXPECT_EQ(ending.code, ExitStatus::SyntaxError) << variable;
    EXPECT_EQ(ending.written, "") << variable;
    EXPECT_NE(ending.logged.find("'" + std::string(variable) + "' is not a count of threads for "
                                 "VARNOLT_ANALYZER_THREADS: a whole number of 1 or more, aborting"),
              std::string::npos)
        << ending.logged;
  }
}

TEST_F(CommandLine, ReportFormats) {
  using report::ReportFormat;
  EXPECT_EQ(Parse({"-f", "x"}).format, ReportFormat::Text);
  EXPECT_EQ(Parse({"-f", "x", "-o", "text"}).format, ReportFormat::Text);
  EXPECT_EQ(Parse({"-f", "x", "-o", "csv"}).format, ReportFormat::Csv);
  EXPECT_EQ(Parse({"-f", "x", "--format=json"}).format, ReportFormat::Json);
  EXPECT_EQ(Parse({"-f", "x", "--format", "html"}).format, ReportFormat::Html);
  EXPECT_EQ(Parse({"-f", "x", "-o", "xlsx"}).format, ReportFormat::Xlsx);
}

TEST_F(CommandLine, FailuresThrowTheirExitCodes) {
  // The column rows name no file and still expect SyntaxError, so a bad number is reported ahead
  // of the missing file. The row with -h shows that the length check comes before help: 7 + 4096
  // is 4103 bytes, one more than the longest argument taken above.
  const struct {
    std::vector<std::string> args;
    ExitStatus code;
  } cases[] = {
      {{"-h"}, ExitStatus::Success},
      {{"--colums=2147483648"}, ExitStatus::SyntaxError},
      {{"--colums=-2147483649"}, ExitStatus::SyntaxError},
      {{"-c", "7x"}, ExitStatus::SyntaxError},
      {{"-f", "x", "-o", "xml"}, ExitStatus::SyntaxError},
      {{"-f", "x", "-o", ""}, ExitStatus::SyntaxError},
      {{}, ExitStatus::MissingInput},
      {{"-f", "x", "-s", "someday"}, ExitStatus::MissingInput},
      // Longer than any path behind "--file=", whatever it holds: the
      // parser never sees it, which would try each of its beginnings for an
      // option name, at a cost that grows with the square of its length.
      {{"-" + std::string(200000, 'v')}, ExitStatus::SyntaxError},
      {{"-h", "--file=" + std::string(4096, 'a')}, ExitStatus::SyntaxError},
      {{"-f", "x", "-s", "03/15/2007" + std::string(5000, ' ')}, ExitStatus::SyntaxError},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.args);
      // Reached when Parse returns normally. The failure is recorded without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no exit code thrown for case ending in " << testing::PrintToString(c.code);
    } catch (const ExitCode& exit) {
      EXPECT_EQ(exit.status, c.code);
    }
  }
}

}  // namespace

}  // namespace varnolt::app
