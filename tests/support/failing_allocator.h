#pragma once

namespace varnolt::support {

// The global allocator of a test program that links failing_allocator.cpp,
// which replaces it, so that a test can make one allocation fail as the
// system does when it has no memory left. Each allocation that succeeds is
// counted.

// Lets `allocations` more allocations succeed and fails the one after with
// std::bad_alloc, after which all succeed again; negative for none to fail.
void FailAllocationAfter(long allocations);

long AllocationsMade();
void CountAllocationsFromZero();

}  // namespace varnolt::support
