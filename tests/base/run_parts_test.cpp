// Parts of a stage shared out on threads: each runs once, on a worker below
// the count asked for, and the failure thrown is that of the first part in
// order, whichever thread met its failure first.
#include "base/run_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace varnolt {

namespace {

TEST(RunParts, RunsEveryPartOnceOnTheWorkersAskedFor) {
  for (const size_t threads : {1, 2, 4, 16}) {
    std::vector<std::atomic<int>> runs(100);
    std::atomic<size_t> highestWorker{0};
    RunParts(runs.size(), threads, [&](size_t index, size_t worker) {
      ++runs[index];
      for (size_t seen = highestWorker; worker > seen && !highestWorker.compare_exchange_weak(seen, worker);) {
      }
    });
    for (size_t index = 0; index < runs.size(); ++index) EXPECT_EQ(runs[index], 1) << index << ", " << threads;
    EXPECT_LT(highestWorker, threads);
  }
}

TEST(RunParts, RunsNothingForNoParts) {
  bool ran = false;
  RunParts(0, 4, [&](size_t, size_t) { ran = true; });
  EXPECT_FALSE(ran);
}

// The part at index 2 fails only once the one at 6 has failed on another
// thread: the failure at 2 is the one thrown, and every part before it has run.
TEST(RunParts, ThrowsTheFailureOfTheFirstPartInOrder) {
  std::mutex mutex;
  std::condition_variable changed;
  bool laterFailed = false;
  std::vector<std::atomic<int>> runs(8);
  const auto part = [&](size_t index, size_t) {
    ++runs[index];
    if (index == 6) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        laterFailed = true;
      }
      changed.notify_all();
      throw 6;
    }
    if (index == 2) {
      std::unique_lock<std::mutex> lock(mutex);
      // Not a measure of time: a bound, so that a fault that runs the parts
      // in one thread fails the test instead of hanging it.
      EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return laterFailed; }));
      throw 2;
    }
  };
  int thrown = -1;
  try {
    RunParts(runs.size(), 3, part);
  } catch (int failure) {
    thrown = failure;
  }
  EXPECT_EQ(thrown, 2);
  for (size_t index = 0; index <= 2; ++index) EXPECT_EQ(runs[index], 1) << index;
}

// On one thread the parts run here, in order, and none after the first
// that fails.
TEST(RunParts, OneThreadRunsThePartsHereInOrder) {
  std::vector<size_t> order;
  const std::thread::id here = std::this_thread::get_id();
  int thrown = -1;
  try {
    RunParts(6, 1, [&](size_t index, size_t worker) {
      EXPECT_EQ(worker, size_t{0});
      EXPECT_EQ(std::this_thread::get_id(), here);
      order.push_back(index);
      if (index == 3) throw 3;
    });
  } catch (int failure) {
    thrown = failure;
  }
  EXPECT_EQ(thrown, 3);
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3}));
}

}  // namespace

}  // namespace varnolt
