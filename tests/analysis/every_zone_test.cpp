// Every change of local time type of every zone installed, 1901 to 2038 (the
// changes that the zone files give as 32-bit times): the local
// times that a reading keeps for its days against the C library's reading
// of each instant alone, and the instants that the converter gives local
// times near each change against the earliest instant that shows them.
#include <time.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/local_days.h"
#include "analysis/local_time.h"
#include "support/scoped_time_zone.h"

namespace varnolt::analysis {

namespace {

const char* const kZoneFolder = "/usr/share/zoneinfo";

wxDateTime InstantAt(int64_t seconds) { return wxDateTime(wxLongLong(seconds) * 1000); }

int64_t OffsetAt(int64_t seconds) {
  const time_t at = static_cast<time_t>(seconds);
  struct tm parts;
  localtime_r(&at, &parts);
  return parts.tm_gmtoff;
}

int64_t SecondsOf(const LocalTime& time) {
  return DayNumberOf(time.date) * 86400 + int64_t{time.hour} * 3600 + int64_t{time.minute} * 60 + time.second;
}

std::string TimeText(const LocalTime& time) {
  return std::to_string(time.date.year) + "-" + std::to_string(time.date.month) + "-" +
         std::to_string(time.date.day) + " " + std::to_string(time.hour) + ":" + std::to_string(time.minute) +
         ":" + std::to_string(time.second);
}

uint32_t BigEndianAt(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// A zone file and the instants at which its first block of data, the one
// of 32-bit times, changes from one local time type to the next.
struct ZoneFile {
  std::string name;
  std::vector<int64_t> changes;
};

std::optional<ZoneFile> ReadZoneFile(const std::filesystem::path& path, const std::string& name) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t header = 44;
  if (bytes.size() < header || bytes.compare(0, 4, "TZif") != 0) return std::nullopt;
  const uint32_t count = BigEndianAt(bytes, 32);
  if (bytes.size() < header + size_t{count} * 4) return std::nullopt;
  ZoneFile zone{name, {}};
  for (uint32_t i = 0; i < count; ++i) {
    zone.changes.push_back(static_cast<int32_t>(BigEndianAt(bytes, header + size_t{i} * 4)));
  }
  return zone;
}

// The zone files, each content once, without the copies under posix/ and
// right/ (whose leap seconds the tests of the kept days take on their own).
std::vector<ZoneFile> InstalledZones() {
  std::vector<ZoneFile> zones;
  if (!std::filesystem::is_directory(kZoneFolder)) return zones;
  std::set<std::vector<int64_t>> seen;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kZoneFolder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(entry.path(), kZoneFolder).string();
    if (name.rfind("posix/", 0) == 0 || name.rfind("right/", 0) == 0) continue;
    std::optional<ZoneFile> zone = ReadZoneFile(entry.path(), name);
    if (zone && seen.insert(zone->changes).second) zones.push_back(std::move(*zone));
  }
  return zones;
}

// The earliest instant that the local time `local` shows at, near a change
// from offset `before` to `after`; none for a time the clocks skipped.
std::optional<int64_t> EarliestShowing(int64_t local, int64_t before, int64_t after) {
  std::optional<int64_t> earliest;
  for (const int64_t offset : {before, after}) {
    const int64_t instant = local - offset;
    if (SecondsOf(LocalTimeAt(InstantAt(instant))) != local) continue;
    if (!earliest || instant < *earliest) earliest = instant;
  }
  return earliest;
}

void CheckZone(const ZoneFile& file) {
  const support::ScopedTimeZone zone(file.name);
  const std::string& name = file.name;
  LocalDays days;
  LocalTimeConverter converter;
  for (const int64_t change : file.changes) {
    // A day and more either way, at steps that bring up the minutes of each
    // hour, and the seconds right at the change.
    std::vector<int64_t> instants;
    for (int64_t at = change - 30 * 3600; at <= change + 30 * 3600; at += 53 * 60 + 7) instants.push_back(at);
    for (int64_t at = change - 2; at <= change + 1; ++at) instants.push_back(at);
    for (const int64_t at : instants) {
      const LocalTime expected = LocalTimeAt(InstantAt(at));
      ASSERT_EQ(TimeText(days.timeOf(InstantAt(at))), TimeText(expected)) << name << " at " << at;
    }
    const int64_t before = OffsetAt(change - 1);
    const int64_t after = OffsetAt(change);
    for (int64_t at = change - 3 * 3600; at <= change + 3 * 3600; at += 15 * 60 + 1) {
      const LocalTime local = LocalTimeAt(InstantAt(at));
      const std::optional<int64_t> earliest = EarliestShowing(SecondsOf(local), before, after);
      ASSERT_TRUE(earliest.has_value()) << name << " at " << at;
      ASSERT_EQ(converter.instantOf(local).GetValue().GetValue(), *earliest * 1000)
          << name << " " << TimeText(local);
    }
  }
}

TEST(EveryZone, KeepsLocalTimesAndFindsInstantsAtEveryChangeOfOffset) {
  const std::vector<ZoneFile> zones = InstalledZones();
  if (zones.empty()) GTEST_SKIP() << "no zone files under " << kZoneFolder;
  size_t changesSeen = 0;
  for (const ZoneFile& zone : zones) {
    CheckZone(zone);
    if (HasFatalFailure()) return;
    changesSeen += zone.changes.size();
  }
  // The zones of the world changed their clocks many thousand times: files
  // read wrongly would leave nothing to check.
  EXPECT_GT(changesSeen, 10000u);
}

}  // namespace

}  // namespace varnolt::analysis
