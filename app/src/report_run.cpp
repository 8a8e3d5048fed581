#include "app/report_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <wx/log.h>

#include "analysis/reported_outline.h"
#include "analysis/task_path.h"
#include "app/exit_code.h"
#include "app/exit_status.h"
#include "base/cpus_here.h"
#include "base/peak_memory.h"
#include "base/fatal_message.h"
#include "byte_text.h"
#include "filter_days.h"
#include "report/format_date.h"
#include "report/outline_walk.h"
#include "report/output_writer.h"
#include "report/report_context.h"
#include "xml/char_lengths.h"
#include "xml/element.h"
#include "xml/loader.h"

namespace varnolt::app {

using report::FormatDate;
using report::kDateTextLength;
using report::OutputWriter;
using report::ReportContext;
using report::TextEncoding;
using report::WalkOutline;
using report::WrittenEncoding;
using xml::describeLoadFailure;
using xml::loadXmlDocument;
using xml::XmlElement;
using xml::XmlLoadResult;

namespace {

const char kExchange[] = "varnolt-exchange";

// The file that -f names: "-" is standard input, read as its name in /dev
// is, with every check of any other input (a file named "-" is "./-"). The
// messages name the input as the command line did.
std::string OpenedPath(const std::string& given) { return given == "-" ? "/dev/stdin" : given; }

// What the report may hold of its text is measured against the input: a
// pipe's bytes are not known once read, and count as none.
size_t RegularFileSize(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<size_t>(status.st_size);
}

// A document without a declaration comes back as its only element itself,
// so the exchange element may be the document node rather than its child.
XmlElement FindOutline(const XmlElement& document) {
  const XmlElement exchange = document.isNamed(kExchange) ? document : document.childNamed(kExchange);
  return exchange.childNamed("outline");
}

void LogFilterLine(const char* text, const analysis::CalendarDay& day) {
  char dateText[kDateTextLength];
  const char* end = FormatDate(day, dateText);
  wxLogMessage("%s", text + std::string(dateText, static_cast<size_t>(end - dateText)));
}

// The document's texts are in the encoding of the table it was read with.
TextEncoding DocumentEncoding(const XmlLoadResult& load) {
  return load.charLengths == &xml::SingleByteLengths ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

// A depth beyond the deepest level that a task can have reports every level.
std::optional<uint32_t> DepthOf(const std::optional<long>& depth) {
  if (!depth) return std::nullopt;
  return static_cast<uint32_t>(std::min<long>(*depth, UINT32_MAX));
}

ReportContext ContextOf(const RunSettings& settings, bool flat, TextEncoding encoding) {
  ReportContext context;
  context.inputPath = settings.filePath;
  context.startDate = settings.startDate;
  context.endDate = settings.endDate;
  context.boundsInclusive = settings.boundsInclusive;
  context.flat = flat;
  context.encoding = encoding;
  context.columns = static_cast<int32_t>(settings.columns);
  context.depth = DepthOf(settings.depth);
  context.history = settings.history;
  context.csvTable = settings.csvTable;
  context.summary = settings.summary;
  return context;
}

// The task that --task names, if it is given. A path that names no task, or
// several, ends the run as an unreadable date does: the document, not the
// command line, tells so, and only once it is read.
analysis::ReportChoice ChoiceOf(const RunSettings& settings, const XmlElement& outline) {
  analysis::ReportChoice choice;
  choice.selection = {settings.openOnly, settings.order};
  if (!settings.task) return choice;
  analysis::TaskSearch search = analysis::FindTask(outline, *settings.task, analysis::kTopLevelDefaults);
  if (!search.found) {
    wxLogError("%s", TextFromBytes(search.refusal));
    throw ExitCode{ExitStatus::MissingInput};
  }
  choice.top = std::move(search.found);
  return choice;
}

// A workbook's bytes are no text for a terminal to show, and a terminal
// would take some of them for its controls: it is refused before the
// document is read.
void RefuseWorkbookOnTerminal(const RunSettings& settings) {
  if (settings.format == report::ReportFormat::Xlsx && isatty(STDOUT_FILENO) == 1)
    throw FatalMessage{"Won't write a workbook to a terminal: redirect standard output to a file, terminating"};
}

}  // namespace

void RunReport(const RunSettings& settings) {
  RefuseWorkbookOnTerminal(settings);
  const std::string& path = settings.filePath;
  const size_t threads = ThreadsPerStage(CpusHere(), settings.threads);
  const XmlLoadResult load = loadXmlDocument(OpenedPath(path), xml::defaultMemoryLimit(), threads);
  if (!load.succeeded()) throw FatalMessage{describeLoadFailure(path, load)};
  const XmlElement& document = load.document;

  const bool flat = settings.startDate.IsValid() || settings.endDate.IsValid();
  if (flat) wxLogMessage("%s", "Applying filtering - outline will be flat");
  if (settings.startDate.IsValid()) LogFilterLine("Filter out tasks before ", StartDayNamed(settings));
  if (settings.endDate.IsValid()) LogFilterLine("Filter out tasks after ", EndDayNamed(settings));

  const XmlElement outline = FindOutline(document);
  if (outline.isNull()) throw FatalMessage{"No outline found in file '" + path + "', terminating"};

  const analysis::ReportChoice choice = ChoiceOf(settings, outline);
  ReportContext context = ContextOf(settings, flat, DocumentEncoding(load));
  context.inputBytes = RegularFileSize(OpenedPath(path));
  // No log line comes while the report is buffered: the walk logs nothing,
  // and everything is written out before the run goes on. The writer's
  // buffer is taken before the reading, whose threads may leave the heap in
  // pieces: a limit on memory that one thread reads under then lets many
  // through too.
  OutputWriter report(STDOUT_FILENO, WrittenEncoding(settings.format, context.encoding));
  // An outline without tasks is empty: there are no tasks to report, and
  // the text report is then empty too.
  analysis::ReportedOutline reported(outline, report::ShownTasks(context), settings.allTopTasks,
                                     context.history, threads, choice, report::SummaryRequestOf(context),
                                     settings.forecast);
  // What the text waiting to be written may take depends on what the run
  // holds by now: the document and the figures of the first reading.
  context.heldBytes = PeakResidentBytes();
  WalkOutline(reported, context, settings.format, report, threads);
  report.flush();
}

}  // namespace varnolt::app
