// A writer that cannot have its thread writes from the composing one: each
// allocation that starting the thread makes fails in turn, and so does the
// thread's creation. The report still arrives whole. The allocator and the
// thread creation of this test program alone fail on request.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include "report/output_writer.h"
#include "support/failing_allocator.h"

namespace {

std::atomic<bool> threadsFail{false};
std::atomic<long> threadsAskedFor{0};

}  // namespace

// Found before the C library's, which it calls unless told to fail as the
// system does when it has no thread to give.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
  ++threadsAskedFor;
  if (threadsFail.load()) return EAGAIN;
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  return create(thread, attributes, start, argument);
}

namespace varnolt::report {

namespace {

using support::AllocationsMade;
using support::CountAllocationsFromZero;
using support::FailAllocationAfter;

// Lines of different lengths over several buffers.
std::string ManyLines() {
  std::string text;
  for (int i = 0; text.size() < 1500000; ++i) text += std::string(static_cast<size_t>(i % 97), 'a' + i % 26) + "\n";
  return text;
}

// What reached the file, the writer built before any allocation counts.
std::string WrittenWhen(long failingAllocation, bool threadFails) {
  static const std::string text = ManyLines();
  const int descriptor = memfd_create("report", 0);
  {
    OutputWriter out(descriptor);
    CountAllocationsFromZero();
    threadsAskedFor = 0;
    FailAllocationAfter(failingAllocation);
    threadsFail = threadFails;
    out.append(text);
    out.flush();
    FailAllocationAfter(-1);
    threadsFail = false;
  }
  std::string written(text.size() + 1, '\0');
  written.resize(static_cast<size_t>(std::max<ssize_t>(pread(descriptor, written.data(), written.size(), 0), 0)));
  close(descriptor);
  return written;
}

TEST(OutputWriterFallback, WritesFromTheComposingThreadWithoutMemoryOrAThread) {
  const std::string text = ManyLines();
  ASSERT_EQ(WrittenWhen(-1, false), text);
  const long allocations = AllocationsMade();
  // The second buffer, the thread's state and its start.
  ASSERT_GE(allocations, 2);
  ASSERT_EQ(threadsAskedFor.load(), 1);
  for (long allocation = 0; allocation < allocations; ++allocation) {
    EXPECT_EQ(WrittenWhen(allocation, false), text) << "allocation " << allocation;
  }
  EXPECT_EQ(WrittenWhen(-1, true), text);
  EXPECT_EQ(threadsAskedFor.load(), 1);
}

}  // namespace

}  // namespace varnolt::report
