#include "report/summary_lines.h"

#include <cmath>
#include <sstream>

#include "app/format_date.h"

namespace {

// The stream's own text for every finite figure. A not-a-number figure (the
// share of a sub-tree of 0 hours) would carry whatever sign bit the division
// left, so it is written without one; infinities are spelt out so that they
// do not depend on the runtime library's choice of spelling.
void WriteFigure(std::ostream& stream, double figure) {
  if (std::isnan(figure))
    stream << "nan";
  else if (std::isinf(figure))
    stream << (figure < 0 ? "-inf" : "inf");
  else
    stream << figure;
}

// Takes the stream's text as a line and empties the stream for the next one,
// leaving its formatting state as it is.
std::string TakeLine(std::ostringstream& stream) {
  std::string line = stream.str();
  stream.clear();
  stream.seekp(0);
  stream.str(std::string());
  return line;
}

}  // namespace

LineList BuildSummaryLines(const TaskRecord& task, bool omitNotes) {
  LineList lines;
  lines.push_back(task.name);

  std::ostringstream stream;
  stream << " - Hr needed: ";
  WriteFigure(stream, task.hoursNeeded);
  if (task.completedOn.IsValid()) stream << ", Completed on: " << FormatDate(task.completedOn).ToStdString();
  lines.push_back(TakeLine(stream));

  stream << "Completed: ";
  WriteFigure(stream, task.percentCompleted);
  stream << "%; Hours: total ";
  WriteFigure(stream, task.hoursTotal);
  stream << ", spent ";
  WriteFigure(stream, task.hoursSpent);
  stream << ", remaining ";
  WriteFigure(stream, task.hoursRemaining);
  lines.push_back(TakeLine(stream));

  if (!omitNotes && !task.notes.empty()) {
    lines.push_back("Notes:");
    lines.insert(lines.end(), task.notes.begin(), task.notes.end());
  }
  return lines;
}
