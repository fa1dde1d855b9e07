#pragma once
// Counts heap allocations made on this thread while a scope is open, so tests can show that a
// hot path runs without allocating once its buffers exist.

#include <cstddef>

namespace snip::test {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    /// Allocations since this counter was made.
    size_t Count() const;

  private:
    size_t start;
};

}  // namespace snip::test
