#pragma once

#include <cstddef>
#include <string>

namespace varnolt {

// The few bytes of a small file of the kernel's; empty when it cannot be read.
std::string SmallFileText(const std::string& path);

// The smallest of `limitOf` over the file named `file` of the control group
// at `path` below `mount` and of the groups above it: a group that the mount
// does not show, as inside a container whose own group is the mount's root,
// has its limit on the way up. `limitOf` gives SIZE_MAX for no limit.
template <typename LimitOf>
size_t SmallestLimitUpward(const std::string& mount, std::string path, const std::string& file, LimitOf&& limitOf) {
  size_t smallest = static_cast<size_t>(-1);
  for (;;) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string folder = path == "/" ? mount : mount + path;
    const size_t limit = limitOf(SmallFileText(folder + "/" + file));
    if (limit < smallest) smallest = limit;
    if (path == "/" || path.empty()) return smallest;
    const size_t slash = path.rfind('/');
    path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
  }
}

}  // namespace varnolt
