// Counts the program's heap allocations by replacing the global allocation functions. Include it in exactly one
// source of a benchmark program; `AllocationCount()` then tells how many allocations have happened so far.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace citadel::bench {
inline std::atomic<uint64_t> allocations{0};
inline uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace citadel::bench

// GCC pairs the replaced operators with the standard ones and calls free() here mismatched; these are the only
// allocation functions of the program, so they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    citadel::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
