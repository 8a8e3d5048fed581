// The history in the text report: its columns, and bars scaled to the
// column count.
#include "history_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "memory_output.h"

namespace varnolt::report {

using analysis::HistoryRow;
using analysis::HistoryUnit;

namespace {

HistoryRow RowOf(const char* period, uint32_t tasks, double hours, double cumulativeHours) {
  HistoryRow row;
  row.period = period;
  row.tasks = tasks;
  row.hours = hours;
  row.cumulativeHours = cumulativeHours;
  return row;
}

std::string TableOf(const std::vector<HistoryRow>& rows, HistoryUnit unit, int32_t columns) {
  MemoryOutput output;
  WriteHistoryTable(rows, unit, columns, output.writer());
  return output.text();
}

const std::vector<HistoryRow> kWeeks = {
    RowOf("2026-W37", 3, 8, 8),
    RowOf("2026-W38", 0, 0, 8),
    RowOf("2026-W39", 2, 3, 11),
    RowOf("2026-W40", 1, 0.1, 11.1),
};

// 38 columns of figures leave 10 for the bars at 48 columns.
TEST(HistoryTable, BarsFillTheColumnsLeftForTheBusiestPeriod) {
  EXPECT_EQ(TableOf(kWeeks, HistoryUnit::Week, 48),
            "\n"
            "Week     Tasks     Hours  Cumulative\n"
            "2026-W37     3         8           8  ##########\n"
            "2026-W38     0         0           8\n"
            "2026-W39     2         3          11  ####\n"
            "2026-W40     1       0.1        11.1  #\n");
}

// The bar of the busiest period: as wide as the room beside the figures,
// but never wider than 200, whatever the column count.
TEST(HistoryTable, BarsAreAtMostTwoHundredWide) {
  struct Case {
    int32_t columns;
    size_t bar;
  };
  for (const Case& c : {Case{39, 1}, Case{75, 37}, Case{237, 199}, Case{238, 200}, Case{239, 200}, Case{1000, 200},
                        Case{INT32_MAX, 200}}) {
    const std::string table = TableOf({RowOf("2026-09", 2, 5, 5), RowOf("2026-10", 1, 2.5, 7.5)}, HistoryUnit::Month,
                                      c.columns);
    const std::string busiest = "2026-09      2         5           5  " + std::string(c.bar, '#') + "\n";
    const std::string half = "2026-10      1       2.5         7.5  " + std::string((c.bar + 1) / 2, '#') + "\n";
    EXPECT_EQ(table, "\nMonth    Tasks     Hours  Cumulative\n" + busiest + half) << c.columns << " columns";
  }
}

TEST(HistoryTable, NoBarsWithoutRoomForThem) {
  EXPECT_EQ(TableOf({RowOf("2026-09", 1, 2.5, 2.5)}, HistoryUnit::Month, 38),
            "\n"
            "Month    Tasks     Hours  Cumulative\n"
            "2026-09      1       2.5         2.5\n");
  EXPECT_EQ(TableOf({RowOf("2026-09", 1, 2.5, 2.5)}, HistoryUnit::Month, -5),
            TableOf({RowOf("2026-09", 1, 2.5, 2.5)}, HistoryUnit::Month, 38));
}

// A month of negative hours (a negative effort) or of hours that are no
// number gets no bar and takes no part in the scale.
TEST(HistoryTable, HoursThatAreNotPositiveGetNoBar) {
  const std::vector<HistoryRow> rows = {RowOf("2026-01", 1, -4, -4), RowOf("2026-02", 1, 2, -2),
                                        RowOf("2026-03", 1, std::nan(""), std::nan(""))};
  EXPECT_EQ(TableOf(rows, HistoryUnit::Month, 42),
            "\n"
            "Month    Tasks     Hours  Cumulative\n"
            "2026-01      1        -4          -4\n"
            "2026-02      1         2          -2  ####\n"
            "2026-03      1       nan         nan\n");
}

TEST(HistoryTable, NoRowsGiveTheHeadingAlone) {
  EXPECT_EQ(TableOf({}, HistoryUnit::Week, 75), "\nWeek     Tasks     Hours  Cumulative\n");
}

}  // namespace

}  // namespace varnolt::report
