#include "parallel_blocks.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <new>
#include <utility>
#include <vector>

#include "base/helper_thread.h"
#include "csv_report.h"
#include "json_report.h"
#include "report/output_writer.h"
#include "text_report.h"

namespace varnolt::report {

using analysis::OutlineFigures;
using analysis::ShownTask;

namespace {

// A block ends once its writer holds this much, well below a writer's
// buffer, so that its text goes to the block's string at one go, whose room
// is then about the text: one that went past a buffer would double it. A
// block costs little to hand over beside its composing.
constexpr size_t kBlockBytes = size_t{128} << 10;
// A block's text is given this room before it is composed: a text kept
// for its room that a block outgrew by a few bytes would double.
constexpr size_t kTextRoom = kBlockBytes + (size_t{8} << 10);
// The text waiting to be written may take what the run holds before the
// report leaves of 1.4 times the input (in twentieths of it), which leaves
// the composers' own room below 1.5: a slow reader of the report keeps the
// composers at the bound, whose text then adds to the document's tree and
// the first reading's values, which weigh most beside a terse file. On the
// generated outlines (bench/), a 32nd of the file held the terse one of
// 200,000 tasks at 1.44 times its file beside a slow pipe on two CPUs,
// where 16 MiB took it to 1.6; the 1,000,000-task outline holds 1.2 times
// its file before the report, and 16 MiB kept its JSON twice as fast as a
// 32nd of it did.
constexpr size_t kHeldTwentiethsOfInput = 28;
// A composer takes no part further ahead of the one being written than
// there are composers, so that the text waiting to be written is some
// parts' worth; those of the parts after the one being written also wait
// for room, which bounds the text of a skewed outline, whose parts may
// differ in size by far, and that of tasks whose rows are long: with their
// paths, the CSV and JSON rows of the generated outline of 1,000,000 tasks
// are some 360 and 540 bytes, whose parts ahead waited 20 and 30 MB under a
// bound of 64 MiB. Where the writer keeps up, the part ahead is then mostly
// composed by the time it is written.
constexpr size_t kMostBytesWaiting = size_t{16} << 20;
// Some blocks for each composer of a small outline, whose writer then
// hardly waits.
constexpr size_t kLeastBytesWaiting = size_t{1} << 20;
// The composer of the part being written waits while this much of its text
// does, the room that the parts after it leave it: a composer that runs far
// ahead of a writer that waits now and then only holds more text.
constexpr size_t kRoomOfPartWritten = 4 * kBlockBytes;
// Below this, the threads would take more than they save.
constexpr size_t kLeastEntriesForThreads = 1024;

// The text of some tasks of a part, whole, and the level of its last one.
struct Block {
  std::string text;
  size_t tasks;
  uint32_t lastLevel;
};

// The text of one part, as its composer hands it over.
struct PartText {
  std::deque<Block> blocks;  // composed and not yet written
  size_t bytes = 0;          // of their text
  bool done = false;
  std::exception_ptr failure;
};

// Where the composers left off for want of memory: the part that failed,
// how many of its tasks shown were written and the level of the last task
// written before and in it.
struct Resumption {
  size_t part;
  size_t tasksWritten;
  std::optional<uint32_t> levelWritten;
};

// A composing thread's text and the writer that composes into it, used
// again for every block: fresh memory would cost page faults.
struct Composer {
  std::string text;
  std::unique_ptr<OutputWriter> writer;
};

// The parts of one outline, each read and composed whole by one thread,
// the next part going to the next thread free; their text is written out
// in order by the thread that writes.
template <typename Report>
class PartComposers {
 public:
  PartComposers(const OutlineFigures& outline, const ReportContext& context,
                std::vector<std::optional<uint32_t>> levelsBefore, const WaitingRoom& room)
      : outline_(outline),
        context_(context),
        levelsBefore_(std::move(levelsBefore)),
        room_(room),
        parts_(outline.partCount()) {}
  PartComposers(const PartComposers&) = delete;
  PartComposers& operator=(const PartComposers&) = delete;
  ~PartComposers() { stop(); }

  // Starts up to `threads` composers; false where none could start.
  bool start(size_t threads) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      composers_.reserve(threads);
      for (size_t i = 0; i < threads; ++i) {
        std::optional<HelperThread> composer = HelperThread::Start([this] { compose(); });
        if (!composer) break;
        composers_.push_back(std::move(*composer));
      }
      partsAhead_ = composers_.size();
      composing_ = composers_.size();
    }
    roomChanged_.notify_all();
    return !composers_.empty();
  }

  // Writes out the text of every part in order as it comes, after the
  // task at `levelWritten`. A part's failure is thrown once the text
  // composed before it is out; where it is one of memory, which the
  // composers' own may have caused, the composers stop and what was written
  // is told instead.
  std::optional<Resumption> writeAll(OutputWriter& out, std::optional<uint32_t> levelWritten) {
    for (size_t index = 0; index < parts_.size(); ++index) {
      PartText& part = parts_[index];
      std::unique_lock<std::mutex> lock(mutex_);
      writing_ = index;
      roomChanged_.notify_all();
      size_t tasksWritten = 0;
      for (;;) {
        blockCame_.wait(lock, [&] { return !part.blocks.empty() || part.done; });
        if (part.blocks.empty()) break;
        Block block = std::move(part.blocks.front());
        part.blocks.pop_front();
        bytesWaiting_ -= block.text.size();
        part.bytes -= block.text.size();
        if (waiting_ > 0) roomChanged_.notify_all();
        lock.unlock();
        out.append(block.text);
        tasksWritten += block.tasks;
        levelWritten = block.lastLevel;
        block.text.clear();
        lock.lock();
        KeepSpare(std::move(block.text));
      }
      if (!part.failure) continue;
      try {
        std::rethrow_exception(part.failure);
      } catch (const std::bad_alloc&) {
        lock.unlock();
        stop();
        return Resumption{index, tasksWritten, levelWritten};
      }
    }
    return std::nullopt;
  }

 private:
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    roomChanged_.notify_all();
    composers_.clear();
  }

  // A text written out, for its room, while there are fewer than composers:
  // a composer takes one for each block it hands over, and more would only
  // hold what a burst of blocks once took. Where there is no memory even to
  // keep it, it goes.
  void KeepSpare(std::string text) {
    if (spare_.size() >= composers_.size()) return;
    try {
      spare_.push_back(std::move(text));
    } catch (const std::bad_alloc&) {
    }
  }

  void compose() {
    Composer composer;
    for (;;) {
      size_t part;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!mayTakePart()) {
          ++waiting_;
          tellWatch();
          roomChanged_.wait(lock, [&] { return mayTakePart(); });
          --waiting_;
        }
        if (stopping_ || nextPart_ == parts_.size()) {
          --composing_;
          tellWatch();
          return;
        }
        part = nextPart_++;
      }
      composePart(part, composer);
    }
  }

  void composePart(size_t index, Composer& composer) {
    try {
      if (!composer.writer) composer.writer = std::make_unique<OutputWriter>(composer.text);
      composer.text.clear();
      composer.text.reserve(kTextRoom);
      Report report(*composer.writer, context_, levelsBefore_[index]);
      OutlineFigures::PartReader reader(outline_, index);
      const analysis::TaskFilter& shown = outline_.filter();
      size_t inBlock = 0;
      uint32_t lastLevel = 0;
      while (const ShownTask* task = reader.next()) {
        if (!shown.shows(task->level, task->figures.completedOn)) continue;
        report.writeTask(*task);
        lastLevel = task->level;
        ++inBlock;
        // The text of a task has no bound of its own, a deep one's
        // indentation none: a block also ends once its writer passed a
        // buffer's worth on.
        if (composer.writer->buffered() < kBlockBytes && composer.text.empty()) continue;
        if (!handOver(index, composer, inBlock, lastLevel)) return;
        inBlock = 0;
      }
      if (handOver(index, composer, inBlock, lastLevel)) endPart(index, nullptr);
    } catch (...) {
      // The writer may hold part of a block: the next part starts afresh.
      composer.writer.reset();
      endPart(index, std::current_exception());
    }
  }

  // Hands the text of the `tasks` composed since the last block over as
  // one, once there is room for it; false once the writing stopped.
  bool handOver(size_t index, Composer& composer, size_t tasks, uint32_t lastLevel) {
    composer.writer->flush();
    const size_t bytes = composer.text.size();
    std::unique_lock<std::mutex> lock(mutex_);
    if (!hasRoom(index, bytes)) {
      ++waiting_;
      tellWatch();
      roomChanged_.wait(lock, [&] { return stopping_ || hasRoom(index, bytes); });
      --waiting_;
    }
    if (stopping_) return false;
    if (composer.text.empty() && tasks == 0) return true;
    bytesWaiting_ += bytes;
    parts_[index].bytes += bytes;
    parts_[index].blocks.push_back({std::move(composer.text), tasks, lastLevel});
    composer.text = std::string();
    if (!spare_.empty()) {
      composer.text.swap(spare_.back());
      spare_.pop_back();
    }
    tellWatch();
    if (index == writing_) blockCame_.notify_one();
    lock.unlock();
    composer.text.reserve(kTextRoom);
    return true;
  }

  // The part being written may always hand over a block where none of its
  // own waits, which the writer may be waiting for; else a block waits
  // within the bound, those of the parts after it leaving room for its.
  bool hasRoom(size_t index, size_t bytes) const {
    if (index == writing_) {
      const PartText& part = parts_[index];
      return part.blocks.empty() ||
             (part.bytes + bytes <= kRoomOfPartWritten && bytesWaiting_ + bytes <= room_.mostBytes);
    }
    return bytesWaiting_ + bytes + kRoomOfPartWritten <= room_.mostBytes;
  }

  bool mayTakePart() const { return stopping_ || nextPart_ == parts_.size() || nextPart_ < writing_ + 1 + partsAhead_; }

  void tellWatch() const {
    if (room_.watch) room_.watch(bytesWaiting_, composing_ > 0 && waiting_ == composing_);
  }

  void endPart(size_t index, std::exception_ptr failure) {
    std::lock_guard<std::mutex> lock(mutex_);
    parts_[index].done = true;
    parts_[index].failure = std::move(failure);
    if (index == writing_) blockCame_.notify_one();
  }

  const OutlineFigures& outline_;
  const ReportContext& context_;
  const std::vector<std::optional<uint32_t>> levelsBefore_;  // one for each part
  const WaitingRoom& room_;
  std::mutex mutex_;
  // The writer waits for the next block of the part it writes; the
  // composers for room, or for a part to take. Each is woken only by what
  // it waits for: the blocks of a long report are many.
  std::condition_variable blockCame_;
  std::condition_variable roomChanged_;
  std::vector<PartText> parts_;
  std::vector<std::string> spare_;  // texts written out, kept for their room
  size_t nextPart_ = 0;             // the first part no composer has taken
  size_t writing_ = 0;              // the part being written
  size_t partsAhead_ = 0;           // beyond it, that a composer may take
  size_t bytesWaiting_ = 0;         // in the blocks of every part
  size_t composing_ = 0;            // composers not yet ended
  size_t waiting_ = 0;              // of them, for room or for a part to take
  bool stopping_ = false;
  std::vector<HelperThread> composers_;
};

// Writes the tasks that `outline` shows by `report` on this thread, from
// where `from` tells on.
template <typename Report>
void WriteHere(const OutlineFigures& outline, const Resumption& from, Report& report,
               std::optional<uint32_t>& levelWritten) {
  levelWritten = from.levelWritten;
  const analysis::TaskFilter& shown = outline.filter();
  for (size_t part = from.part; part < outline.partCount(); ++part) {
    size_t toSkip = part == from.part ? from.tasksWritten : 0;
    OutlineFigures::PartReader reader(outline, part);
    while (const ShownTask* task = reader.next()) {
      if (!shown.shows(task->level, task->figures.completedOn)) continue;
      if (toSkip > 0) {
        --toSkip;
        continue;
      }
      report.writeTask(*task);
      levelWritten = task->level;
    }
  }
}

size_t ComposersFor(const OutlineFigures& top, size_t threads, ComposerShare share) {
  const size_t worth = std::min(top.taskCount() / share.tasks, top.entryCount() / share.entries);
  return std::min(threads - 1, std::max<size_t>(1, worth));
}

}  // namespace

size_t MostBytesWaitingFor(size_t inputBytes, size_t heldBytes) {
  if (inputBytes == 0) return kMostBytesWaiting;
  const size_t aim = inputBytes * kHeldTwentiethsOfInput / 20;
  const size_t room = aim > heldBytes ? aim - heldBytes : 0;
  return std::clamp(room, kLeastBytesWaiting, kMostBytesWaiting);
}

template <typename Report>
void WriteBlocksInParallel(const OutlineFigures& top, const ReportContext& context, OutputWriter& out, size_t threads,
                           Report& report, std::optional<uint32_t>& levelWritten, ComposerShare share) {
  WriteBlocksInParallel(top, context, out, threads, report, levelWritten, share,
                        WaitingRoom{MostBytesWaitingFor(context.inputBytes, context.heldBytes), nullptr});
}

template <typename Report>
void WriteBlocksInParallel(const OutlineFigures& top, const ReportContext& context, OutputWriter& out, size_t threads,
                           Report& report, std::optional<uint32_t>& levelWritten, ComposerShare share,
                           const WaitingRoom& room) {
  static_assert(kComposesInParts<Report>);
  // Each part's report takes up after the last task that the parts before
  // it show, which the first reading found.
  std::vector<std::optional<uint32_t>> levelsBefore;
  std::optional<uint32_t> level = levelWritten;
  for (size_t part = 0; part < top.partCount(); ++part) {
    levelsBefore.push_back(level);
    if (const std::optional<uint32_t> last = top.lastShownLevel(part)) level = last;
  }
  Resumption fromHere{0, 0, levelWritten};
  if (threads > 1 && top.partCount() > 1 && top.entryCount() >= kLeastEntriesForThreads) {
    bool started = false;
    std::optional<Resumption> stopped;
    try {
      PartComposers<Report> composers(top, context, std::move(levelsBefore), room);
      started = composers.start(ComposersFor(top, threads, share));
      if (started) stopped = composers.writeAll(out, levelWritten);
    } catch (const std::bad_alloc&) {
      // Without the memory to set the composers up, nothing was written
      // yet; once they ran, the writing thread's own failure ends the run.
      if (started) throw;
    }
    if (started && !stopped) {
      levelWritten = level;
      report.resumeAfter(levelWritten);
      return;
    }
    // The composers' memory is back: the rest is written here, as on one CPU.
    if (stopped) {
      fromHere = *stopped;
      report.resumeAfter(fromHere.levelWritten);
    }
  }
  WriteHere(top, fromHere, report, levelWritten);
}

template void WriteBlocksInParallel(const OutlineFigures&, const ReportContext&, OutputWriter&, size_t, TextReport&,
                                    std::optional<uint32_t>&, ComposerShare);
template void WriteBlocksInParallel(const OutlineFigures&, const ReportContext&, OutputWriter&, size_t, TextReport&,
                                    std::optional<uint32_t>&, ComposerShare, const WaitingRoom&);
template void WriteBlocksInParallel(const OutlineFigures&, const ReportContext&, OutputWriter&, size_t, CsvReport&,
                                    std::optional<uint32_t>&, ComposerShare);
template void WriteBlocksInParallel(const OutlineFigures&, const ReportContext&, OutputWriter&, size_t, CsvReport&,
                                    std::optional<uint32_t>&, ComposerShare, const WaitingRoom&);
template void WriteBlocksInParallel(const OutlineFigures&, const ReportContext&, OutputWriter&, size_t, JsonReport&,
                                    std::optional<uint32_t>&, ComposerShare);
template void WriteBlocksInParallel(const OutlineFigures&, const ReportContext&, OutputWriter&, size_t, JsonReport&,
                                    std::optional<uint32_t>&, ComposerShare, const WaitingRoom&);
template void WriteBlocksInParallel(const OutlineFigures&, const ReportContext&, OutputWriter&, size_t, JsonLinesReport&,
                                    std::optional<uint32_t>&, ComposerShare);
template void WriteBlocksInParallel(const OutlineFigures&, const ReportContext&, OutputWriter&, size_t, JsonLinesReport&,
                                    std::optional<uint32_t>&, ComposerShare, const WaitingRoom&);

}  // namespace varnolt::report
