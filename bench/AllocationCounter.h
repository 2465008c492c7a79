// Counts the heap allocations a thread makes, by replacing the global allocation functions (under AddressSanitizer,
// which owns them, through its allocation hook instead). Include it in exactly one source of a program, a benchmark
// or the test binary; every source reads the count through AllocationCount.h.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include "AllocationCount.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hook; GCC ships no header declaring it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, size_t) { ++citadel::bench::allocations; }
void OnFree(const volatile void*) {}
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
}  // namespace
#else
// GCC pairs the replaced operators with the standard ones and calls free() here mismatched; these are the only
// allocation functions of the program, so they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++citadel::bench::allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif
