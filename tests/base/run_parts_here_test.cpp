// Parts of a stage where no thread can be started: they all run here, in
// order, and a failure is still that of the first part in order. The thread
// creation of this test program alone fails, as the system's does when it
// has no thread to give.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include "base/run_parts.h"

namespace {

std::atomic<long> threadsAskedFor{0};

}  // namespace

extern "C" int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
  ++threadsAskedFor;
  return EAGAIN;
}

namespace varnolt {

namespace {

TEST(RunPartsWithoutThreads, RunsEveryPartHereInOrder) {
  std::vector<size_t> order;
  const std::thread::id here = std::this_thread::get_id();
  RunParts(10, 4, [&](size_t index, size_t worker) {
    EXPECT_EQ(worker, size_t{0});
    EXPECT_EQ(std::this_thread::get_id(), here);
    order.push_back(index);
  });
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_GT(threadsAskedFor, 0);
}

TEST(RunPartsWithoutThreads, ThrowsTheFirstFailureAndRunsNothingAfterIt) {
  std::vector<size_t> order;
  int thrown = -1;
  try {
    RunParts(10, 4, [&](size_t index, size_t) {
      order.push_back(index);
      if (index == 4 || index == 7) throw static_cast<int>(index);
    });
  } catch (int failure) {
    thrown = failure;
  }
  EXPECT_EQ(thrown, 4);
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

}  // namespace

}  // namespace varnolt
