#pragma once

#include <array>
#include <cstddef>

namespace citadel {

// Memory for the small objects a battle makes and ends all the time: routine frames and their states. Blocks are
// kept on a free list per size class when released and handed out again, so that once a battle has run its
// busiest moment no routine started after that touches the heap. Blocks above the largest class come from the
// heap as usual. Memory of the pool is never given back; it is bounded by the most blocks in use at once.
// Main loop only, like the routines it serves.
class BlockPool {
public:
    static void* Allocate(std::size_t size);
    // `size` is the size the block was allocated with.
    static void Release(void* block, std::size_t size) noexcept;

private:
    static constexpr std::size_t kGranule = 64;  // a cache line: frames of neighbouring sizes share a class
    static constexpr std::size_t kClasses = 32;  // classes up to 2 KiB; routine frames are far smaller

    struct FreeBlock {
        FreeBlock* next;
    };
    static inline std::array<FreeBlock*, kClasses> freeLists{};
};

// An allocator over `BlockPool`, for `std::allocate_shared`.
template <class T>
struct BlockPoolAllocator {
    using value_type = T;
    BlockPoolAllocator() = default;
    template <class U>
    BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(BlockPool::Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { BlockPool::Release(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const BlockPoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace citadel
