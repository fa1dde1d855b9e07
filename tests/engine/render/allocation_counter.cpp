#include "tests/engine/render/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local size_t allocations = 0;
thread_local int openCounters = 0;

void* Allocate(std::size_t size) {
    if (openCounters > 0) ++allocations;
    // malloc may return null for size 0, which would look like a failure, so one byte is requested
    // instead.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

// The replacements cover the forms the engine's containers use.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The nothrow forms too (std::stable_sort's buffer): left to the library they would allocate with
// its own heap while the deletes above free with malloc's.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (openCounters > 0) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (openCounters > 0) ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace snip::test {

// The total is never reset, so nested counters each measure from their own start.
AllocationCounter::AllocationCounter() : start(allocations) {
    ++openCounters;
}
AllocationCounter::~AllocationCounter() {
    --openCounters;
}
size_t AllocationCounter::Count() const {
    return allocations - start;
}

}  // namespace snip::test
