#pragma once

#include <array>
#include <cstddef>

namespace citadel {

// Memory for the small objects a battle makes and ends all the time: routine frames and their states. Blocks are
// kept on a free list per size class when released and handed out again, so that once a battle has run its
// busiest moment no routine started after that touches the heap. Blocks above the largest class come from the
// heap as usual. Memory of the pool is never given back; it is bounded by the most blocks in use at once and by
// the room reserved for the scenes loaded.
// Main loop only, like the routines it serves.
class BlockPool {
public:
    static void* Allocate(std::size_t size);
    // `size` is the size the block was allocated with.
    static void Release(void* block, std::size_t size) noexcept;

    // Free room for `count` blocks of `size` on top of every other reservation since the scenes were last replaced:
    // things that run together each need their own block, even when they are of one size.
    static void Reserve(std::size_t size, std::size_t count);
    // While one lives, every block handed out reserves room for `count` blocks of its size: a routine made and
    // dropped inside one reserves room for `count` runs of it, whatever size its frame turned out to be.
    class Reservation {
    public:
        explicit Reservation(std::size_t count);
        ~Reservation();
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

    private:
        std::size_t enclosing;
    };
    // The scenes the reservations were made for are gone: the blocks stay and serve the next scenes' reservations.
    static void ForgetReservations();

private:
    static constexpr std::size_t kGranule = 64;  // a cache line: frames of neighbouring sizes share a class
    static constexpr std::size_t kClasses = 32;  // classes up to 2 KiB; routine frames are far smaller

    struct FreeBlock {
        FreeBlock* next;
    };
    static void Push(std::size_t sizeClass, void* block) noexcept;
    static void TopUp();

    static inline std::array<FreeBlock*, kClasses> freeLists{};
    static inline std::array<std::size_t, kClasses> freeCounts{};
    static inline std::array<std::size_t, kClasses> reserved{};
    static inline std::size_t reservingEach = 0;  // what each block handed out reserves; 0 outside a reservation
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
