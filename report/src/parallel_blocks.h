#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "analysis/task_figures.h"
#include "report/report_context.h"
#include "report_writer.h"

namespace varnolt::report {

class OutputWriter;

// Writes the tasks of `top` that its filter shows, in document order, as
// `report` writes them one by one, to `out`; `levelWritten` is the level of
// the task written last, before and after. The parts of the figures are
// read and composed on up to `threads` - 1 threads of their own at once, by
// reports of the same kind that take up where the part before left off and
// see the elements through views only; their text is written out here in
// order. A small report starts no thread. `Report` is a writer that
// composes in parts (kComposesInParts).
//
// A composer costs some megabytes of buffers and waiting text, which an
// outline of a few hundred thousand tasks feels in its peak, and a thread
// started for a few entries takes about what it saves: `share` gives the
// tasks of the outline, shown or not, and the entries it shows that each
// composer needs at least. One composes in any case.
struct ComposerShare {
  size_t tasks;
  size_t entries;
};
inline constexpr ComposerShare kComposerShare{size_t{1} << 17, size_t{1} << 13};

// The composed text that may wait to be written, in bytes, beside a slow
// reader of the report: what the run holds before the report, `heldBytes`,
// leaves of 1.4 times the input, `inputBytes` (0 where not known: then
// some parts' worth, 16 MiB), within that bound and never less than a fast
// writer needs to be kept busy.
size_t MostBytesWaitingFor(size_t inputBytes, size_t heldBytes);

// What composed text may wait, and for a test, a watch on it: told, from
// the thread that made the change and under the composers' lock, the bytes
// waiting each time a block is handed over, and `stalled` once every
// composer still composing waits, for room or for a part to take.
struct WaitingRoom {
  size_t mostBytes;
  std::function<void(size_t bytesWaiting, bool stalled)> watch;
};

template <typename Report>
void WriteBlocksInParallel(const analysis::OutlineFigures& top, const ReportContext& context, OutputWriter& out,
                           size_t threads, Report& report, std::optional<uint32_t>& levelWritten,
                           ComposerShare share = kComposerShare);
template <typename Report>
void WriteBlocksInParallel(const analysis::OutlineFigures& top, const ReportContext& context, OutputWriter& out,
                           size_t threads, Report& report, std::optional<uint32_t>& levelWritten,
                           ComposerShare share, const WaitingRoom& room);

}  // namespace varnolt::report
