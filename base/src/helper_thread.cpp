/*
 * Runs a piece of work on a POSIX thread whose stack is mapped for it alone. Start moves the work
 * to the heap, maps the stack and passes both to the new thread, which runs the work and frees it.
 * The destructor joins before it unmaps, since the thread stands on that memory until it ends.
 */
#include "base/helper_thread.h"

#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <new>

namespace varnolt {

namespace {

size_t GuardBytes() {
  const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<size_t>(page) : 4096;
}

void* RunWork(void* work) {
  const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(work));
  (*owned)();
  return nullptr;
}

// A stack of kHelperStackBytes above a page that faults, for a thread that
// would run past its end; nullptr without the room.
void* MapStack() {
  const size_t guard = GuardBytes();
  void* stack = ::mmap(nullptr, guard + kHelperStackBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) return nullptr;
  // The stack grows downwards, so the guard is the lowest page of the mapping.
  if (::mprotect(stack, guard, PROT_NONE) != 0) {
    ::munmap(stack, guard + kHelperStackBytes);
    return nullptr;
  }
  return stack;
}

bool StartOn(void* stack, void* work, pthread_t& thread) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  const bool started =
      ::pthread_attr_setstack(&attributes, static_cast<char*>(stack) + GuardBytes(), kHelperStackBytes) == 0 &&
      ::pthread_create(&thread, &attributes, RunWork, work) == 0;
  ::pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

std::optional<HelperThread> HelperThread::Start(std::function<void()> work) {
  std::unique_ptr<std::function<void()>> owned;
  try {
    owned = std::make_unique<std::function<void()>>(std::move(work));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  void* stack = MapStack();
  if (stack == nullptr) return std::nullopt;
  pthread_t thread;
  if (!StartOn(stack, owned.get(), thread)) {
    ::munmap(stack, GuardBytes() + kHelperStackBytes);
    return std::nullopt;
  }
  // The running thread owns the work now, through the unique_ptr in RunWork; keeping it here too
  // would free it twice.
  owned.release();
  return HelperThread(thread, stack);
}

HelperThread::HelperThread(HelperThread&& other) noexcept : thread_(other.thread_), stack_(other.stack_) {
  // Leaves the source nothing to join or unmap, so both happen once, in the last holder.
  other.stack_ = nullptr;
}

HelperThread::~HelperThread() {
  if (stack_ == nullptr) return;
  ::pthread_join(thread_, nullptr);
  ::munmap(stack_, GuardBytes() + kHelperStackBytes);
}

}  // namespace varnolt
