#include "html_report.h"

#include <cmath>

#include "analysis/subtree_hours.h"
#include "analysis/task_texts.h"
#include "report/output_writer.h"
#include "value_text.h"

namespace varnolt::report {
namespace {

// The page may load nothing at all, not even from itself.
const std::string_view kHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">\n"
    "<title>Varnolt Analyzer report</title>\n</head>\n<body>\n<h1>";

std::string_view EntityOf(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return {};
  }
}

}  // namespace

HtmlReport::HtmlReport(OutputWriter& out, const ReportContext& context) : out_(out), context_(context) {
  out_.append(kHead);
  writeText(context_.inputPath, TextEncoding::Utf8);
  out_.append("</h1>");
  out_.endLine();
  out_.append("<ol>");
  out_.endLine();
}

void HtmlReport::writeTask(const analysis::OutlineEntry& entry) {
  out_.append("<li>level ");
  AppendCount(entry.level, out_);
  out_.append(": ");
  writeText(analysis::TaskName(entry.task), context_.encoding);
  out_.append(" (");
  const double share = analysis::SubtreeHoursOf(entry.figures).percentCompleted;
  if (std::isfinite(share)) {
    AppendExactFigure(share, out_);
    out_.append("% completed)</li>");
  } else {
    out_.append("no hours)</li>");
  }
  out_.endLine();
}

void HtmlReport::finish(const std::vector<analysis::HistoryRow>&) {
  out_.append("</ol>\n</body>\n</html>");
  out_.endLine();
}

void HtmlReport::writeText(std::string_view text, TextEncoding encoding) {
  text_.clear();
  AppendUtf8(text, encoding, text_);
  std::string_view rest = text_;
  for (size_t at = rest.find_first_of("<>&\"'"); at != std::string_view::npos; at = rest.find_first_of("<>&\"'")) {
    out_.append(rest.substr(0, at));
    out_.append(EntityOf(rest[at]));
    rest.remove_prefix(at + 1);
  }
  out_.append(rest);
}

}  // namespace varnolt::report
