// Times the XML reader on a file, or writes an outline-shaped file to time it on.
//   xml_bench generate FILE MEGABYTES
//   xml_bench outline FILE TASKS  one top-level task over branches 3 to 8 levels deep
//   xml_bench tops FILE TASKS     top-level tasks of 1 to 4 tasks each
//   xml_bench chain FILE DEPTH    tasks nested in one another, DEPTH levels deep
//   xml_bench terse FILE TASKS    the outline's shape with names of one to four
//                            words and a note on one task in three: about 190
//                            bytes a task, where the tree weighs most beside the file
//   xml_bench lean FILE TASKS     the outline's shape without indentation, its
//                            figures written short, names of about 40 letters
//                            and a short note on one task in three: about 117
//                            bytes a task, the tree heavier still beside the file
//   xml_bench parse FILE     prints the seconds of one load and release
//   xml_bench run [--to FILE] [--small-pages] COMMAND [ARGUMENT...]
//                            runs the command as a process of its own, with its
//                            standard output and error thrown away (its output
//                            written to FILE with --to, emptied beforehand),
//                            and prints its seconds from the fork to the return
//                            of wait4 and its peak resident memory in kilobytes
//                            from the rusage that wait4 gives; --small-pages
//                            runs it without transparent huge pages
// One load to a process, as in the program, so that no run reuses the
// memory of the one before.

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xml/loader.h"

namespace varnolt::bench {

using xml::describeLoadFailure;
using xml::loadXmlDocument;
using xml::XmlLoadResult;

namespace {

// A fixed sequence, so that every run times the same file.
class Sequence {
 public:
  uint32_t next(uint32_t bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<uint32_t>(state_ >> 33) % bound;
  }

 private:
  uint64_t state_ = 42;
};

const char* const kWords[] = {"plan",   "order",  "check",   "paint", "wire",  "measure", "caf\xC3\xA9",
                              "bench",  "supply", "invoice", "lamp",  "crate", "door",    "r\xC3\xA9sum\xC3\xA9",
                              "review", "sign",   "move",    "clean", "test",  "archive"};

void AppendWords(std::string& out, Sequence& sequence, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (i != 0) out += ' ';
    out += kWords[sequence.next(sizeof kWords / sizeof kWords[0])];
  }
}

void AppendIndent(std::string& out, uint32_t depth) { out.append(2 * depth + 4, ' '); }

// How many words a name has, and how often a task has a note.
struct TaskShape {
  uint32_t fewestNameWords;
  uint32_t nameWordChoices;
  uint32_t oneNoteIn;
  bool lean = false;  // written by AppendLeanTaskHead instead, without indentation
};

constexpr TaskShape kUsualTasks{2, 6, 2};
constexpr TaskShape kTerseTasks{1, 4, 3};
constexpr TaskShape kLeanTasks{6, 3, 3, true};

// A task of the lean outline: no indentation, and each figure in as few
// digits as it takes.
void AppendLeanTaskHead(std::string& out, Sequence& sequence) {
  char effort[16];
  std::snprintf(effort, sizeof effort, "%g", sequence.next(16) * 0.25);
  out += "<task effort=\"";
  out += effort;
  out += "\" importance=\"" + std::to_string(sequence.next(5) + 1) + "\"";
  if (sequence.next(3) == 0) {
    out += " completed=\"2026-0" + std::to_string(sequence.next(9) + 1) + "-1" + std::to_string(sequence.next(10)) +
           "T10:15:00\"";
  }
  out += ">\n<name>";
  AppendWords(out, sequence, kLeanTasks.fewestNameWords + sequence.next(kLeanTasks.nameWordChoices));
  out += "</name>\n";
  if (sequence.next(kLeanTasks.oneNoteIn) == 0) {
    out += "<note>";
    AppendWords(out, sequence, 1 + sequence.next(3));
    out += "</note>\n";
  }
}

// One task's start tag, name and notes; its sub-tasks and end tag follow.
void AppendTaskHead(std::string& out, Sequence& sequence, uint32_t depth, const TaskShape& shape = kUsualTasks) {
  if (shape.lean) return AppendLeanTaskHead(out, sequence);
  AppendIndent(out, depth);
  out += "<task effort=\"" + std::to_string(sequence.next(16) * 0.25) + "\" importance=\"" +
         std::to_string(sequence.next(5) + 1) + "\"";
  if (sequence.next(3) == 0) {
    out += " completed=\"2026-0" + std::to_string(sequence.next(9) + 1) + "-1" + std::to_string(sequence.next(10)) +
           "T10:15:00\"";
  }
  out += ">\n";
  AppendIndent(out, depth + 1);
  out += "<name>";
  AppendWords(out, sequence, shape.fewestNameWords + sequence.next(shape.nameWordChoices));
  out += "</name>\n";
  if (sequence.next(shape.oneNoteIn) == 0) {
    AppendIndent(out, depth + 1);
    out += "<note>";
    AppendWords(out, sequence, 4 + sequence.next(12));
    out += sequence.next(4) == 0 ? "&#13;" : " &amp; ";
    AppendWords(out, sequence, 3 + sequence.next(8));
    out += "</note>\n";
  }
}

void AppendTaskEnd(std::string& out, uint32_t depth, const TaskShape& shape = kUsualTasks) {
  if (!shape.lean) AppendIndent(out, depth);
  out += "</task>\n";
}

const char kOutlineHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<varnolt-exchange version=\"1.2\">\n  <outline>\n";

// Closes the outline and writes the whole text to the file.
int WriteOutline(const char* path, std::string& out) {
  out += "  </outline>\n</varnolt-exchange>\n";
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return 1;
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 0 : 1;
}

int Generate(const char* path, long megabytes) {
  const size_t size = static_cast<size_t>(megabytes) * 1000 * 1000;
  std::string out = kOutlineHead;
  out.reserve(size + 4096);
  Sequence sequence;
  uint32_t depth = 0;  // open tasks
  while (out.size() < size) {
    AppendTaskHead(out, sequence, depth);
    ++depth;
    // Mostly shallow trees, now and then a deep branch.
    uint32_t closing = depth > 12 ? depth : sequence.next(depth + 1);
    if (sequence.next(4) == 0) closing = 0;
    for (; closing > 0; --closing) AppendTaskEnd(out, --depth);
  }
  while (depth > 0) AppendTaskEnd(out, --depth);
  return WriteOutline(path, out);
}

// The report covers the first top-level task only, so every task of the
// file hangs below one. Each branch below it is 3 to 8 levels deep, and
// every task that does not end a branch has 1 to 4 sub-tasks.
int GenerateOutline(const char* path, long tasks, const TaskShape& shape = kUsualTasks) {
  std::string out = kOutlineHead;
  Sequence sequence;
  AppendTaskHead(out, sequence, 0, shape);
  long written = 1;
  std::vector<uint32_t> subTasksLeft;  // of each open task below the top one
  while (written < tasks) {
    const uint32_t branchDepth = 3 + sequence.next(6);
    AppendTaskHead(out, sequence, 1, shape);
    ++written;
    subTasksLeft.push_back(1 + sequence.next(4));
    while (!subTasksLeft.empty()) {
      const auto depth = static_cast<uint32_t>(subTasksLeft.size());
      if (subTasksLeft.back() == 0 || written >= tasks) {
        subTasksLeft.pop_back();
        AppendTaskEnd(out, depth, shape);
        continue;
      }
      --subTasksLeft.back();
      AppendTaskHead(out, sequence, depth + 1, shape);
      ++written;
      subTasksLeft.push_back(depth + 1 < branchDepth ? 1 + sequence.next(4) : 0);
    }
  }
  AppendTaskEnd(out, 0, shape);
  return WriteOutline(path, out);
}

// The tasks as many small top-level tasks, as an outline of several
// projects side by side: each top holds 0 to 3 sub-tasks, 2.5 tasks a top.
int GenerateTops(const char* path, long tasks) {
  std::string out = kOutlineHead;
  Sequence sequence;
  for (long written = 0; written < tasks;) {
    AppendTaskHead(out, sequence, 0);
    ++written;
    for (uint32_t subTasks = sequence.next(4); subTasks > 0 && written < tasks; --subTasks, ++written) {
      AppendTaskHead(out, sequence, 1);
      AppendTaskEnd(out, 1);
    }
    AppendTaskEnd(out, 0);
  }
  return WriteOutline(path, out);
}

// Without indentation: indenting each level would make the file grow with
// the square of the depth.
int GenerateChain(const char* path, long depth) {
  std::string out = kOutlineHead;
  Sequence sequence;
  for (long level = 0; level < depth; ++level) AppendTaskHead(out, sequence, 0);
  for (long level = 0; level < depth; ++level) AppendTaskEnd(out, 0);
  return WriteOutline(path, out);
}

int Parse(const char* path) {
  const auto start = std::chrono::steady_clock::now();
  {
    const XmlLoadResult load = loadXmlDocument(path);
    if (!load.succeeded()) {
      std::fprintf(stderr, "%s\n", describeLoadFailure(path, load).c_str());
      return 1;
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.6f\n", took.count());
  return 0;
}

// Transparent huge pages stay off in the process and what it runs, so
// that a run takes small pages whatever the kernel has to give.
bool TurnOffHugePages() { return prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) == 0; }

int RunCommand(char** command) {
  const char* output = "/dev/null";
  bool smallPages = false;
  for (; command[0] != nullptr; ++command) {
    if (std::string(command[0]) == "--to" && command[1] != nullptr) {
      output = *++command;
    } else if (std::string(command[0]) == "--small-pages") {
      smallPages = true;
    } else {
      break;
    }
  }
  if (command[0] == nullptr) {
    std::fprintf(stderr, "run: no command\n");
    return 2;
  }
  if (smallPages && !TurnOffHugePages()) {
    std::perror("prctl");
    return 1;
  }
  // The output is emptied before the clock starts: freeing the pages of
  // the previous report is no part of the run.
  const int report = open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (report < 0 || devNull < 0) {
    std::perror(output);
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) {
    dup2(report, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("wait4");
    return 1;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not end with exit code 0\n", command[0]);
    return 1;
  }
  std::printf("%.6f %ld\n", took.count(), usage.ru_maxrss);
  return 0;
}

}  // namespace
}  // namespace varnolt::bench

int main(int argc, char** argv) {
  using namespace varnolt::bench;
  if (argc == 4 && std::string(argv[1]) == "generate") return Generate(argv[2], std::atol(argv[3]));
  if (argc == 4 && std::string(argv[1]) == "outline") return GenerateOutline(argv[2], std::atol(argv[3]));
  if (argc == 4 && std::string(argv[1]) == "tops") return GenerateTops(argv[2], std::atol(argv[3]));
  if (argc == 4 && std::string(argv[1]) == "chain") return GenerateChain(argv[2], std::atol(argv[3]));
  if (argc == 4 && std::string(argv[1]) == "terse") return GenerateOutline(argv[2], std::atol(argv[3]), kTerseTasks);
  if (argc == 4 && std::string(argv[1]) == "lean") return GenerateOutline(argv[2], std::atol(argv[3]), kLeanTasks);
  if (argc == 3 && std::string(argv[1]) == "parse") return Parse(argv[2]);
  if (argc >= 3 && std::string(argv[1]) == "run") return RunCommand(argv + 2);
  std::fprintf(stderr,
               "usage: %s generate FILE MEGABYTES | outline FILE TASKS | tops FILE TASKS | chain FILE DEPTH |"
               " terse FILE TASKS | lean FILE TASKS | parse FILE | run [--to FILE] [--small-pages] COMMAND...\n",
               argv[0]);
  return 2;
}
