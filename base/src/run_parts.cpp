#include "base/run_parts.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <optional>
#include <vector>

#include "base/helper_thread.h"

namespace varnolt {

namespace {

// In order here, the first failure is the first in order, and no list of
// failures need be allocated.
void RunHere(size_t count, const std::function<void(size_t index, size_t worker)>& part) {
  for (size_t index = 0; index < count; ++index) part(index, 0);
}

}  // namespace

void RunParts(size_t count, size_t threads, const std::function<void(size_t index, size_t worker)>& part) {
  if (threads <= 1 || count <= 1) return RunHere(count, part);
  std::vector<std::exception_ptr> failures;
  try {
    failures.resize(count);
  } catch (const std::bad_alloc&) {
    return RunHere(count, part);
  }
  std::atomic<size_t> next{0};
  // The first part that failed, as far as any thread knows: the parts
  // after it need not run.
  std::atomic<size_t> firstFailed{count};
  const auto runParts = [&](size_t worker) {
    for (size_t index = next++; index < count && index < firstFailed; index = next++) {
      try {
        part(index, worker);
      } catch (...) {
        failures[index] = std::current_exception();
        for (size_t known = firstFailed; index < known && !firstFailed.compare_exchange_weak(known, index);) {
        }
      }
    }
  };
  {
    std::vector<HelperThread> helpers;
    size_t wanted = std::min(threads, count);
    try {
      if (wanted > 1) helpers.reserve(wanted - 1);
    } catch (const std::bad_alloc&) {
      wanted = 1;
    }
    for (size_t worker = 1; worker < wanted; ++worker) {
      std::optional<HelperThread> helper = HelperThread::Start([&runParts, worker] { runParts(worker); });
      // No thread to be had, or no memory for one: the parts are run here.
      if (!helper) break;
      helpers.push_back(std::move(*helper));
    }
    runParts(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace varnolt
