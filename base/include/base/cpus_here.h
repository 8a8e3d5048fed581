#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace varnolt {

// How many CPUs this process may keep busy at once, at least 1: those its
// affinity mask lets it run on, or fewer where its control group's CPU
// quota gives it less time than that.
size_t CpusHere();

// The CPUs' worth of time that a cpu.max text of the unified hierarchy
// ("QUOTA PERIOD", or "max" for none) allows, rounded up and at least 1;
// SIZE_MAX for "max" or any text that is not one.
size_t CpusInQuota(const std::string& cpuMax);

// The smallest CPU quota on the way from the process's group up to the root
// of the unified hierarchy; SIZE_MAX when none is set. `membership` is the
// text of /proc/self/cgroup and `root` the folder the hierarchy is mounted
// on (/sys/fs/cgroup).
size_t CgroupCpuLimit(const std::string& membership, const std::string& root);

// The threads that a stage of a run which splits its work takes at most:
// reading the file, reading the figures, composing the report. Beyond some
// eight, the work each thread gets on a large outline no longer pays for
// its hand-overs.
inline constexpr size_t kMostThreadsPerStage = 8;

// The threads that a stage takes on `cpus` CPUs when the user asked for at
// most `asked`: the fewest of the CPUs, the count asked for and the cap.
// More threads than CPUs would only wait for one another.
size_t ThreadsPerStage(size_t cpus, std::optional<size_t> asked);

// The smaller of the CPUs here and that cap, as counted at the first call.
size_t ThreadsPerStage();

}  // namespace varnolt
