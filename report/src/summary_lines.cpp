/*
 * Composes the text that describes one task and hands it to the task's block line by line: the
 * name, the hours with any completion day, the sub-tree's figures, then the notes. The two lines
 * with figures are built in a LineText on the stack, which has to live until writeLine has taken
 * its view.
 */
#include "summary_lines.h"

#include <cstring>
#include <string_view>

#include "figure_text.h"
#include "framed_block.h"
#include "analysis/local_days.h"
#include "report/format_date.h"

namespace varnolt::report {

using analysis::TaskRecord;

namespace {

// One line composed in place, with room for the longest: the figures line
// with five figures of the longest text.
class LineText {
 public:
  LineText& operator<<(std::string_view text) {
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
    return *this;
  }
  LineText& operator<<(double figure) {
    end_ = WriteFigure(figure, end_);
    return *this;
  }
  LineText& operator<<(const analysis::CalendarDay& day) {
    end_ = FormatDate(day, end_);
    return *this;
  }
  std::string_view text() const { return std::string_view(text_, static_cast<size_t>(end_ - text_)); }

 private:
  // Appending does not check for room, so a longer line or a further figure must be counted here
  // first. The - 1 drops the literal's terminator.
  static constexpr size_t kLongest =
      sizeof("Completed: %; Hours: total , spent , remaining ") - 1 + 5 * kFigureTextMax;
  char text_[kLongest];
  // Points into this object's own buffer, so a copy would still write to the original.
  char* end_ = text_;
};

}  // namespace

void BuildSummaryLines(const TaskRecord& task, bool omitNotes, analysis::LocalDays& days, FramedBlock& block) {
  block.writeName(task.name);

  LineText hours;
  hours << " - Hr needed: " << task.hoursNeeded;
  if (task.completedOn.IsValid()) hours << ", Completed on: " << days.dayOf(task.completedOn);
  block.writeLine(hours.text());

  LineText figures;
  figures << "Completed: " << task.percentCompleted << "%; Hours: total " << task.hoursTotal << ", spent "
          << task.hoursSpent << ", remaining " << task.hoursRemaining;
  block.writeLine(figures.text());

  if (omitNotes || task.notes.empty()) return;
  block.writeLine("Notes:");
  for (const std::string& line : task.notes) block.writeLine(line);
}

}  // namespace varnolt::report
