#pragma once

#include <cstddef>
#include <string>

namespace varnolt::xml {

// The most memory that one load may hold at once: half the physical memory,
// or half the memory limit of the process's control group where one is set
// and smaller, so that a large document is refused before the system, or
// the group's own out-of-memory killer, has to step in.
size_t defaultMemoryLimit();

// The smallest memory limit set on the way from the process's control group
// up to the root of its hierarchy; SIZE_MAX when none is. `membership` is
// the text of /proc/self/cgroup and `root` the folder the hierarchies are
// mounted below (/sys/fs/cgroup): the unified hierarchy right there, with
// memory.max ("max" for none), a memory hierarchy of the first version in
// its "memory" folder, with memory.limit_in_bytes.
size_t cgroupMemoryLimit(const std::string& membership, const std::string& root);

}  // namespace varnolt::xml
