// "Level 1" played by the basic bot, as the headless runner plays it, touches the heap in no frame once its first
// wave has been played: what the level filled at load and what that wave warmed up carry the rest of the battle,
// the bot's builds and upgrades and the sales made here included. Allocations are counted on the test's thread only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "BotBattle.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {
namespace {

constexpr double kMaxGameSeconds = 600;
constexpr int kWarmUpWaves = 1;
constexpr int kFramesBetweenSales = 600;
constexpr size_t kMostListed = 20;

TEST(LevelAllocationScenarioTest, Level1AllocatesInNoFrameAfterItsFirstWave) {
    bench::BotBattle battle("Level 1", false);
    ASSERT_EQ(battle.LoadError(), "");
    // Kept with room for every tower of the battle, so that noting one in a counted frame allocates nothing.
    std::vector<Ref<UnitTower>> built;
    built.reserve(256);
    const Subscription builtSub = Citadel::onTowerConstructedE.Subscribe([&built](UnitTower& tower) {
        if (built.size() < built.capacity()) built.emplace_back(&tower);
    });
    int upgrades = 0;
    int sales = 0;
    const Subscription upgradeSub = Citadel::onTowerUpgradedE.Subscribe([&upgrades](UnitTower&) { ++upgrades; });
    const Subscription saleSub = Citadel::onTowerSoldE.Subscribe([&sales](UnitTower&) { ++sales; });

    std::vector<std::string> allocating;
    allocating.reserve(kMostListed);
    int frame = 0;
    int counted = 0;
    int builtAtWarmUp = -1;
    int upgradesAtWarmUp = 0;
    uint64_t before = bench::AllocationCount();
    battle.Run(kMaxGameSeconds, [&] {
        ++frame;
        const uint64_t made = bench::AllocationCount() - before;
        if (battle.tally.wave > kWarmUpWaves) {
            if (builtAtWarmUp < 0) {
                builtAtWarmUp = battle.tally.towersBuilt;
                upgradesAtWarmUp = upgrades;
            } else {
                ++counted;
                if (made > 0 && allocating.size() < kMostListed)
                    allocating.push_back("frame " + std::to_string(frame) + " (wave " +
                                         std::to_string(battle.tally.wave) + "): " + std::to_string(made));
            }
        }
        before = bench::AllocationCount();
        // The bot never sells; the oldest tower standing is sold now and then, its sale counted in the next frame.
        if (counted > 0 && counted % kFramesBetweenSales == 0) {
            for (Ref<UnitTower>& oldest : built) {
                UnitTower* tower = oldest.Get();
                if (!tower || tower->IsConstructing() || !tower->canBeSold) continue;
                tower->Sell();
                oldest = nullptr;
                break;
            }
        }
        return false;
    });

    EXPECT_TRUE(GameControl::IsGameOver()) << "the battle did not end within " << kMaxGameSeconds << " s";
    EXPECT_GT(counted, 1000);
    EXPECT_GT(battle.tally.towersBuilt, builtAtWarmUp);
    EXPECT_GT(upgrades, upgradesAtWarmUp);
    EXPECT_GT(sales, 0);
    std::string listed;
    for (const std::string& entry : allocating) listed += "\n" + entry;
    EXPECT_TRUE(allocating.empty()) << "frames after wave " << kWarmUpWaves << " that allocated (at most "
                                    << kMostListed << " listed):" << listed;
}

}  // namespace
}  // namespace citadel
