#include "parallel_blocks.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "report/output_writer.h"
#include "csv_report.h"
#include "json_report.h"
#include "text_report.h"

namespace varnolt::report {

using analysis::OutlineEntry;

namespace {

// Some 150 KB of text each: a batch costs little to hand over beside its
// composing, and with one waiting for each thread, the batches in memory
// take a few megabytes.
constexpr size_t kTasksPerBatch = 512;

struct Batch {
  std::vector<OutlineEntry> entries;
  std::optional<uint32_t> levelBefore;  // of the task written last before the batch
  std::string text;
  bool composed = false;
  std::exception_ptr failure;
};

// A composing thread's text and the writer that composes into it.
struct Composer {
  std::string text;
  std::unique_ptr<OutputWriter> writer;
};

// The batches in order, composed by the threads and written out here. The
// handles in the batches are made and let go of on this thread only.
template <typename Report>
class BlockComposers {
 public:
  BlockComposers(const ReportContext& context, size_t threads) : context_(context), threads_(threads) {}
  BlockComposers(const BlockComposers&) = delete;
  BlockComposers& operator=(const BlockComposers&) = delete;
  ~BlockComposers() { stop(); }

  // Hands over a full batch, writing out the oldest ones while too many
  // are waiting.
  void add(std::vector<OutlineEntry> entries, std::optional<uint32_t> levelBefore, OutputWriter& out) {
    if (!handedOver_) start();
    handedOver_ = true;
    std::unique_lock<std::mutex> lock(mutex_);
    batches_.push_back(Batch{std::move(entries), levelBefore, {}, false, nullptr});
    pending_.notify_one();
    while (batches_.size() > threads_) writeOldest(lock, out);
  }

  // Writes out every batch handed over.
  void finish(OutputWriter& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!batches_.empty()) writeOldest(lock, out);
  }

  bool handedOver() const { return handedOver_; }

 private:
  void start() {
    for (size_t i = 0; i < threads_; ++i) {
      try {
        composers_.emplace_back([this] { compose(); });
      } catch (const std::exception&) {
        break;
      }
    }
    // Without a thread of its own the batches are composed here.
    if (composers_.empty()) threads_ = 0;
  }

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    pending_.notify_all();
    for (std::thread& composer : composers_) composer.join();
    composers_.clear();
  }

  // The oldest batch, once composed: its text goes out and its entries go.
  void writeOldest(std::unique_lock<std::mutex>& lock, OutputWriter& out) {
    Batch& oldest = batches_.front();
    if (threads_ == 0) {
      composeBatch(oldest, inlineComposer_);
    } else {
      composed_.wait(lock, [&] { return oldest.composed; });
    }
    Batch done = std::move(oldest);
    batches_.pop_front();
    ++taken_;
    lock.unlock();
    if (done.failure) std::rethrow_exception(done.failure);
    out.append(done.text);
    done.text.clear();
    std::string spare = std::move(done.text);
    done = Batch{};
    lock.lock();
    spare_.push_back(std::move(spare));
  }

  void compose() {
    Composer composer;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      pending_.wait(lock, [&] { return stopping_ || next_ < taken_ + batches_.size(); });
      if (stopping_) return;
      // Batches leave from the front only once composed, so the next one
      // not taken stands at the same place from the front.
      Batch& batch = batches_[next_ - taken_];
      ++next_;
      if (!spare_.empty()) {
        batch.text = std::move(spare_.back());
        spare_.pop_back();
      }
      lock.unlock();
      composeBatch(batch, composer);
      lock.lock();
      batch.composed = true;
      composed_.notify_all();
    }
  }

  // A deque's elements stay where they are while others are added at its
  // back or taken from its front, so the batch can be composed unlocked.
  // The text is composed into the composer's own, which then changes
  // places with the batch's spare: the texts and the writer's buffer are
  // used again and again, with no fresh pages to fault in.
  void composeBatch(Batch& batch, Composer& composer) {
    try {
      if (!composer.writer) composer.writer = std::make_unique<OutputWriter>(composer.text);
      composer.text.clear();
      Report report(*composer.writer, context_, batch.levelBefore);
      for (const OutlineEntry& entry : batch.entries) report.writeTask(entry);
      composer.writer->flush();
      batch.text.clear();
      batch.text.swap(composer.text);
    } catch (...) {
      // The writer may hold part of the batch: the next one starts afresh.
      composer.writer.reset();
      batch.failure = std::current_exception();
    }
  }

  const ReportContext& context_;
  size_t threads_;
  std::mutex mutex_;
  std::condition_variable pending_;
  std::condition_variable composed_;
  std::deque<Batch> batches_;
  std::vector<std::string> spare_;  // texts written out, kept for their room
  Composer inlineComposer_;         // where no thread of its own could start
  size_t taken_ = 0;  // batches written out and gone from the front
  size_t next_ = 0;   // the first batch no composer has taken
  bool stopping_ = false;
  bool handedOver_ = false;
  std::vector<std::thread> composers_;
};

}  // namespace

template <typename Report>
void WriteBlocksInParallel(const analysis::OutlineFigures& top, const analysis::TaskFilter& shown,
                           const ReportContext& context, OutputWriter& out, size_t threads, Report& report,
                           std::optional<uint32_t>& levelWritten) {
  const auto writeHere = [&](const OutlineEntry& entry) {
    report.writeTask(entry);
    levelWritten = entry.level;
  };
  if (threads <= 1) {
    for (const OutlineEntry& entry : top) {
      if (shown.shows(entry.level, entry.figures.completedOn)) writeHere(entry);
    }
    return;
  }
  BlockComposers<Report> composers(context, threads - 1);
  std::optional<uint32_t> levelBefore = levelWritten;
  std::vector<OutlineEntry> batch;
  batch.reserve(kTasksPerBatch);
  for (const OutlineEntry& entry : top) {
    if (!shown.shows(entry.level, entry.figures.completedOn)) continue;
    batch.push_back(entry);
    if (batch.size() < kTasksPerBatch) continue;
    const uint32_t last = batch.back().level;
    composers.add(std::move(batch), levelBefore, out);
    levelBefore = last;
    batch = std::vector<OutlineEntry>();
    batch.reserve(kTasksPerBatch);
  }
  if (!composers.handedOver()) {
    // Less than one batch: composed here, straight into the report.
    for (const OutlineEntry& entry : batch) writeHere(entry);
    return;
  }
  if (!batch.empty()) {
    const uint32_t last = batch.back().level;
    composers.add(std::move(batch), levelBefore, out);
    levelBefore = last;
  }
  composers.finish(out);
  levelWritten = levelBefore;
  report.resumeAfter(levelWritten);
}

template void WriteBlocksInParallel(const analysis::OutlineFigures&, const analysis::TaskFilter&, const ReportContext&,
                                    OutputWriter&, size_t, TextReport&, std::optional<uint32_t>&);
template void WriteBlocksInParallel(const analysis::OutlineFigures&, const analysis::TaskFilter&, const ReportContext&,
                                    OutputWriter&, size_t, CsvReport&, std::optional<uint32_t>&);
template void WriteBlocksInParallel(const analysis::OutlineFigures&, const analysis::TaskFilter&, const ReportContext&,
                                    OutputWriter&, size_t, JsonReport&, std::optional<uint32_t>&);

}  // namespace varnolt::report
