/*
 * Parses a slash-separated task path, writes one back, and searches an outline for the single task
 * that a path names. The search feeds the tasks of each top-level sub-tree to one matcher, which
 * gathers matches and near misses as it goes. The verdict comes only after the whole pass, since a
 * later task can still make the path ambiguous. It is either the task with the values it inherits
 * or a refusal text.
 */
#include "analysis/task_path.h"

#include <cstdint>
#include <utility>

#include "analysis/task_attributes.h"
#include "analysis/task_texts.h"
#include "analysis/task_tree.h"

namespace varnolt::analysis {

using xml::XmlElementView;

namespace {

// The paths that a refusal lists.
constexpr size_t kPathsListed = 5;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// An empty part is found in any text. Only A to Z are folded, so other bytes must be equal.
bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t at = 0; at + part.size() <= text.size(); ++at) {
    size_t same = 0;
    while (same < part.size() && LowerAscii(text[at + same]) == LowerAscii(part[same])) ++same;
    if (same == part.size()) return true;
  }
  return false;
}

// Up to kPathsListed paths, and how many there were in all.
struct PathList {
  std::vector<std::string> paths;
  size_t count = 0;

  void add(const std::vector<std::string_view>& names) {
    // The count goes on past the limit while the texts stop: after 7 matches there are 5 paths and
    // a count of 7, which Listed ends with " and 2 more".
    if (count++ < kPathsListed) paths.push_back(WrittenPath(names));
  }
};

std::string Listed(const PathList& list) {
  std::string text;
  for (const std::string& path : list.paths) text += (text.empty() ? "'" : ", '") + path + "'";
  if (list.count > list.paths.size()) text += " and " + std::to_string(list.count - list.paths.size()) + " more";
  return text;
}

// Where the pass over the outline stands: the names and elements of the task
// it is at and of those above it, and for a path from the top, whether each
// of them is the path's task at its level.
class PathMatch {
 public:
  explicit PathMatch(const TaskPath& path) : path_(path) {}

  void visit(const XmlElementView& task, size_t level) {
    // Cutting back to the level drops the previous task and its sub-tree, leaving just the
    // ancestors. This needs the tasks in pre-order.
    names_.resize(level);
    tasks_.resize(level);
    onPath_.resize(level);
    const std::string_view name = TaskName(task);
    names_.push_back(name);
    tasks_.push_back(task);
    const std::vector<std::string>& wanted = path_.names;
    // Only a lone name without a leading slash matches at any level: "b" does, while "a/b" means
    // the same as "/a/b".
    const bool fromTop = path_.fromTop || wanted.size() > 1;
    // A level counts only if the one above it did, so for "/a/b" a task b under c stays off the
    // path.
    onPath_.push_back(level < wanted.size() && name == wanted[level] && (level == 0 || onPath_[level - 1]));
    const bool matches = fromTop ? onPath_.back() && level + 1 == wanted.size() : name == wanted.front();
    if (matches) {
      if (matched_.count == 0) {
        // Copied now, because the next visit changes the stack; the matched task itself is left
        // out.
        ancestors_.assign(tasks_.begin(), tasks_.end() - 1);
        found_ = task;
      }
      matched_.add(names_);
      return;
    }
    // Where nothing matches, the tasks of the last name anywhere come
    // closest, then those whose names hold it, letter case aside.
    const std::string& last = wanted.back();
    if (name == last) {
      sameName_.add(names_);
    } else if (ContainsIgnoringAsciiCase(name, last)) {
      likeName_.add(names_);
    }
  }

  TaskSearch outcome(const TaskDefaults& topLevelDefaults) const {
    TaskSearch search;
    if (matched_.count == 1) {
      TaskAttributeReader attributes;
      TaskDefaults inherited = topLevelDefaults;
      // Outermost first, so that each ancestor starts from what the one above it passes down.
      for (const XmlElementView& ancestor : ancestors_) inherited = ReadOwnValues(attributes.read(ancestor), inherited);
      search.found = ChosenTask{found_.handle(), inherited};
      return search;
    }
    const std::string quoted = "'" + path_.written + "'";
    if (matched_.count > 1) {
      search.refusal = std::to_string(matched_.count) + " tasks have the path " + quoted +
                       ", terminating; name one by its path: " + Listed(matched_);
      return search;
    }
    search.refusal = "No task has the path " + quoted + ", terminating";
    // Tasks with the exact name crowd out those that merely contain it.
    const PathList& nearest = sameName_.count > 0 ? sameName_ : likeName_;
    if (nearest.count > 0) search.refusal += "; the nearest: " + Listed(nearest);
    return search;
  }

 private:
  const TaskPath& path_;
  std::vector<std::string_view> names_;
  std::vector<XmlElementView> tasks_;
  std::vector<bool> onPath_;
  PathList matched_, sameName_, likeName_;
  XmlElementView found_;
  std::vector<XmlElementView> ancestors_;  // of the first task matched, outermost first
};

}  // namespace

std::optional<TaskPath> ParseTaskPath(std::string_view written) {
  TaskPath path;
  path.written = std::string(written);
  size_t at = 0;
  if (!written.empty() && written[0] == '/') {
    path.fromTop = true;
    at = 1;
  }
  std::string name;
  for (; at < written.size(); ++at) {
    const char c = written[at];
    if (c == '\\') {
      // A backslash must precede a slash or another backslash; the length test comes first to keep
      // the look-ahead within the text.
      if (at + 1 == written.size() || (written[at + 1] != '/' && written[at + 1] != '\\')) return std::nullopt;
      name += written[++at];
    } else if (c == '/') {
      if (name.empty()) return std::nullopt;
      path.names.push_back(std::move(name));
      // A moved-from string has unspecified contents, so it is emptied before the next name.
      name.clear();
    } else {
      name += c;
    }
  }
  // Refuses an empty text, a lone "/" and a trailing slash, so a parsed path has at least one
  // name, as the matcher's front() and back() require.
  if (name.empty()) return std::nullopt;
  path.names.push_back(std::move(name));
  return path;
}

// Escapes what the parser unescapes: the names "a/b" and "c" become "/a\/b/c".
std::string WrittenPath(const std::vector<std::string_view>& names) {
  std::string written;
  for (const std::string_view name : names) {
    written += '/';
    for (const char c : name) {
      if (c == '/' || c == '\\') written += '\\';
      written += c;
    }
  }
  return written;
}

TaskSearch FindTask(const xml::XmlElement& outline, const TaskPath& path, const TaskDefaults& topLevelDefaults) {
  // One matcher serves all top-level tasks, so that equal paths in different sub-trees are counted
  // together.
  PathMatch match(path);
  const int32_t count = outline.childCount();
  for (int32_t index = 0; index < count; ++index) {
    const xml::XmlElement child = outline.childAt(index);
    if (!child.isNamed("task")) continue;
    BasicTaskTreeCursor<XmlElementView> cursor{XmlElementView(child)};
    while (cursor.advance()) match.visit(cursor.task(), cursor.level());
  }
  return match.outcome(topLevelDefaults);
}

}  // namespace varnolt::analysis
