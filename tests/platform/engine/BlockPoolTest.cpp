// Room reserved in the block pool adds up across reservations whose blocks share a size class, and a new set of
// scenes reserves from the blocks the pool already holds. Allocations are counted on the test's thread only.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AllocationCount.h"
#include "platform/engine/BlockPool.h"
#include "platform/engine/Engine.h"

namespace citadel {
namespace {

Routine Wait(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
}

Routine Count(int* counter) {
    ++*counter;
    co_await NextFrame{};
}

class BlockPoolTest : public ::testing::Test {
protected:
    void SetUp() override { BlockPool::ForgetReservations(); }
    void TearDown() override {
        for (void* block : taken) BlockPool::Release(block, kSize);
        BlockPool::ForgetReservations();
    }
    static constexpr std::size_t kSize = 40;
    std::vector<void*> taken;
};

TEST_F(BlockPoolTest, ReservationsOfOneSizeClassAddUp) {
    // Each pair of sizes shares a class; the second reservation must not be served by the first one's blocks.
    const std::vector<std::size_t> reservations{kSize, kSize, kSize - 8, kSize + 8};
    constexpr std::size_t kEach = 3;
    for (std::size_t size : reservations) BlockPool::Reserve(size, kEach);
    taken.reserve(reservations.size() * kEach);
    const uint64_t before = bench::AllocationCount();
    for (std::size_t i = 0; i < reservations.size() * kEach; ++i) taken.push_back(BlockPool::Allocate(kSize));
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
}

TEST_F(BlockPoolTest, NewScenesReserveFromTheBlocksThePoolHolds) {
    BlockPool::Reserve(kSize, 5);
    BlockPool::ForgetReservations();
    const uint64_t before = bench::AllocationCount();
    BlockPool::Reserve(kSize, 5);
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
}

TEST_F(BlockPoolTest, RoutineRunsReservedApartCanAllRunTogether) {
    constexpr std::size_t kRuns = 6;
    int counter = 0;
    ReserveRoutineRuns(kRuns, [] { return Wait(1); });
    ReserveRoutineRuns(kRuns, [&counter] { return Count(&counter); });
    std::vector<Routine> frames;
    frames.reserve(2 * kRuns);
    const uint64_t before = bench::AllocationCount();
    for (std::size_t i = 0; i < kRuns; ++i) {
        frames.push_back(Wait(1));
        frames.push_back(Count(&counter));
    }
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    EXPECT_EQ(counter, 0);  // made, never started
}

}  // namespace
}  // namespace citadel
