/*
 * Recycles small blocks through one free list per size class, with sizes rounded up to whole
 * granules. Released blocks go to the head of their list and Allocate takes from there first.
 * Reservations raise a target per class, and TopUp allocates until the free count of each class
 * reaches it.
 */
#include "platform/engine/BlockPool.h"

#include <new>

namespace citadel {

namespace {
// Rounds up: with a granule of 64, size 64 gives class 1, 65 gives class 2 and 0 gives class 0.
// Classes count from 1, so the arrays are indexed by class minus one.
constexpr std::size_t ClassOf(std::size_t size, std::size_t granule) { return (size + granule - 1) / granule; }
}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size, kGranule);
    if (sizeClass == 0 || sizeClass > kClasses) return ::operator new(size);
    reserved[sizeClass - 1] += reservingEach;
    FreeBlock*& head = freeLists[sizeClass - 1];
    // The full class size is allocated, not the requested one, so the block can later serve any
    // size of its class.
    if (!head) return ::operator new(sizeClass* kGranule);
    FreeBlock* block = head;
    head = block->next;
    --freeCounts[sizeClass - 1];
    return block;
}

void BlockPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t sizeClass = ClassOf(size, kGranule);
    if (sizeClass == 0 || sizeClass > kClasses) {
        ::operator delete(block);
        return;
    }
    Push(sizeClass, block);
}

void BlockPool::Push(std::size_t sizeClass, void* block) noexcept {
    FreeBlock*& head = freeLists[sizeClass - 1];
    // The link is written into the freed block itself, so releasing needs no memory.
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = head;
    head = freed;
    ++freeCounts[sizeClass - 1];
}

void BlockPool::Reserve(std::size_t size, std::size_t count) {
    const std::size_t sizeClass = ClassOf(size, kGranule);
    if (sizeClass == 0 || sizeClass > kClasses) return;
    reserved[sizeClass - 1] += count;
    TopUp();
}

// Blocks already in use count for nothing: the reserved room is free room, as the scene reserving it has not
// started what it reserves for.
void BlockPool::TopUp() {
    for (std::size_t sizeClass = 1; sizeClass <= kClasses; ++sizeClass)
        while (freeCounts[sizeClass - 1] < reserved[sizeClass - 1])
            Push(sizeClass, ::operator new(sizeClass* kGranule));
}

BlockPool::Reservation::Reservation(std::size_t count) : enclosing(reservingEach) { reservingEach = count; }

BlockPool::Reservation::~Reservation() {
    // Nested reservations return to the outer count. Blocks released before this point already
    // count as free, so TopUp adds just the shortfall.
    reservingEach = enclosing;
    TopUp();
}

void BlockPool::ForgetReservations() { reserved.fill(0); }

}  // namespace citadel
