#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace varnolt {

// A thread that a stage starts to share out its work, on a stack of
// kHelperStackBytes of its own. The default stack, 8 MiB of address space
// a thread, counts against a limit on the address space (ulimit -v) as if
// it were used, where no helper's work needs more than a few dozen
// kilobytes: nothing on their paths recurses once per level of nesting.
// The C library would keep a stack of its own making for the next thread
// once this one ended; this one goes back to the system at the end, so
// that the work redone here after a failure for memory has all the room a
// run on one thread has.
class HelperThread {
 public:
  // Starts `work` on a thread of its own; nothing where no thread, or no
  // memory for one, is to be had. `work` must not throw.
  static std::optional<HelperThread> Start(std::function<void()> work);

  HelperThread(HelperThread&& other) noexcept;
  HelperThread& operator=(HelperThread&&) = delete;
  HelperThread(const HelperThread&) = delete;
  // Waits for the work to end.
  ~HelperThread();

 private:
  HelperThread(pthread_t thread, void* stack) : thread_(thread), stack_(stack) {}

  pthread_t thread_;
  void* stack_;  // with its guard page below; nullptr once moved from

};

// The stack of every helper thread, the C library's block for the thread
// at its top among it. The deepest of their paths, a composer of the text
// report, used 42 KiB of it in every form of report and filter on outlines
// of 84,000 and 300,000 tasks and a chain 5,000 deep, in UTC and in zones
// of their own; a reader of the file or the figures 8 KiB. The rest is
// margin for the libraries of another system.
// AddressSanitizer's frames are several times larger, and its build gives
// them more.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr size_t kHelperStackBytes = size_t{4} << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr size_t kHelperStackBytes = size_t{4} << 20;
#else
inline constexpr size_t kHelperStackBytes = size_t{256} << 10;
#endif
#else
inline constexpr size_t kHelperStackBytes = size_t{256} << 10;
#endif

}  // namespace varnolt
