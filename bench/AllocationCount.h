// How many heap allocations the calling thread has made so far; the difference of two readings tells what happened
// in between. Per thread, so that a worker of the program (a fetch, a logger) never counts against the frames of the
// main loop. Any source may read it; the counting itself is AllocationCounter.h's, included in exactly one source
// of the program.
#pragma once

#include <cstdint>

namespace citadel::bench {
// Constant-initialised: safe to touch from the allocation functions at any point of a thread's life.
inline thread_local uint64_t allocations = 0;
inline uint64_t AllocationCount() { return allocations; }
}  // namespace citadel::bench
