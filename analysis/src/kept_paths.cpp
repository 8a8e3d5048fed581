/*
 * Stores paths as parent-linked nodes: a new path follows the last one while their tasks agree and
 * adds nodes from there on.
 */
#include "kept_paths.h"

#include <algorithm>

namespace varnolt::analysis {

size_t KeptPaths::keep(const std::vector<xml::XmlElementView>* path) {
  if (path == nullptr) return kNoPath;
  size_t shared = 0;
  // After A, B, C, the path A, B, D shares two nodes and adds only D, with B as its parent.
  while (shared < lastKept_.size() && shared < path->size() && nodes_[lastKept_[shared]].task == (*path)[shared])
    ++shared;
  lastKept_.resize(shared);
  for (size_t depth = shared; depth < path->size(); ++depth) {
    nodes_.push_back({(*path)[depth], depth == 0 ? kNoPath : lastKept_[depth - 1]});
    lastKept_.push_back(nodes_.size() - 1);
  }
  return lastKept_.empty() ? kNoPath : lastKept_.back();
}

const std::vector<xml::XmlElementView>* KeptPaths::pathAt(size_t place) {
  if (place == kNoPath) return nullptr;
  written_.clear();
  for (size_t node = place; node != kNoPath; node = nodes_[node].parent) written_.push_back(nodes_[node].task);
  // Parents lead from the task up, but a path runs from its top down.
  std::reverse(written_.begin(), written_.end());
  return &written_;
}

}  // namespace varnolt::analysis
