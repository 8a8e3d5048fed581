#pragma once

#include <cstddef>
#include <vector>

#include "xml/element.h"

namespace varnolt::analysis {

// The paths of tasks put aside to be handed out later: the reader's path of
// a task holds only until it hands out the next, so a task kept keeps a
// place here instead. The paths are a tree of the tasks on them, each path
// sharing the nodes of the part it has in common with the one kept before
// it: keeping a path costs a node for each task on it that the one before
// did not have, and writing one out a step for each task on it.
class KeptPaths {
 public:
  static constexpr size_t kNoPath = static_cast<size_t>(-1);

  // A place for `path`, or kNoPath for none.
  size_t keep(const std::vector<xml::XmlElementView>* path);
  // The path kept at `place`, valid until the next call; none for kNoPath.
  const std::vector<xml::XmlElementView>* pathAt(size_t place);

 private:
  struct Node {
    xml::XmlElementView task;
    size_t parent;  // kNoPath for a top
  };
  std::vector<Node> nodes_;
  std::vector<size_t> lastKept_;  // the nodes of the path kept last, top first
  std::vector<xml::XmlElementView> written_;
};

}  // namespace varnolt::analysis
