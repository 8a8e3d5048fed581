#include "support/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// How many more allocations succeed before one fails; negative while none
// is to fail.
std::atomic<long> allocationsBeforeFailure{-1};
std::atomic<long> allocationsMade{0};

}  // namespace

void* operator new(size_t size) {
  if (allocationsBeforeFailure.load() == 0) {
    allocationsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (allocationsBeforeFailure.load() > 0) --allocationsBeforeFailure;
  ++allocationsMade;
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}
void* operator new[](size_t size) { return operator new(size); }

// Out of line, as the library's own: inlined, the compiler would see free
// given what operator new returned and take it for a mismatch.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, size_t) noexcept { std::free(memory); }

namespace varnolt::support {

void FailAllocationAfter(long allocations) { allocationsBeforeFailure = allocations; }

long AllocationsMade() { return allocationsMade.load(); }

void CountAllocationsFromZero() { allocationsMade = 0; }

}  // namespace varnolt::support
