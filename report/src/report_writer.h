#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "analysis/history.h"
#include "analysis/reported_outline.h"
#include "analysis/task_figures.h"
#include "report/report_context.h"

namespace varnolt::report {

class OutputWriter;

// What the writer of every format provides to the walk, which calls it in
// this order: made on the output and the context, it writes nothing; begin
// writes what comes before the first task, with every reported top task
// known; writeTask writes one task that the report shows, in pre-order;
// finish writes what comes after the last, the tallies among it.
template <typename Report, typename = void>
struct IsReportWriter : std::false_type {};
template <typename Report>
struct IsReportWriter<
    Report, std::void_t<decltype(Report(std::declval<OutputWriter&>(), std::declval<const ReportContext&>())),
                        decltype(std::declval<Report&>().begin(std::declval<const analysis::ReportedTops&>())),
                        decltype(std::declval<Report&>().writeTask(std::declval<const analysis::ShownTask&>())),
                        decltype(std::declval<Report&>().finish(
                            std::declval<const analysis::ReportedTops&>(),
                            std::declval<const std::vector<analysis::HistoryRow>&>()))>> : std::true_type {};
template <typename Report>
inline constexpr bool kIsReportWriter = IsReportWriter<Report>::value;

// A writer whose tasks several of its kind may compose at once, each a
// part of them into a text of its own: one made with the level of the task
// written before its part (none before the first task) writes nothing but
// its part's tasks, and resumeAfter, at the end of a block of tasks that
// others composed, takes up after its last, at that level.
template <typename Report, typename = void>
struct ComposesInParts : std::false_type {};
template <typename Report>
struct ComposesInParts<
    Report, std::void_t<decltype(Report(std::declval<OutputWriter&>(), std::declval<const ReportContext&>(),
                                        std::declval<std::optional<uint32_t>>())),
                        decltype(std::declval<Report&>().resumeAfter(std::declval<std::optional<uint32_t>>()))>>
    : std::bool_constant<kIsReportWriter<Report>> {};
template <typename Report>
inline constexpr bool kComposesInParts = ComposesInParts<Report>::value;

}  // namespace varnolt::report
