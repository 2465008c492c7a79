/*
 * Sends battle events through the `Citadel` hub by hand and checks what a `BattleTally` makes of
 * them. One tally lives in an inner scope between events sent before and after it, which shows
 * that counting starts and ends with the object. The creep and tower serve only as arguments for
 * the events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/BattleTally.h"
#include "battle/abilities/Ability.h"
#include "battle/abilities/Perk.h"
#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/UnitTower.h"

namespace citadel {
namespace {

TEST(BattleTallyTest, CountsTheHubsEventsWhileItLives) {
    test::BattleTestScene scene;
    UnitCreep& creep = scene.Add<UnitCreep>("Creep", [](UnitCreep& unit) { unit.stats.emplace_back(); });
    UnitTower& tower = scene.Add<UnitTower>("Tower", [](UnitTower& unit) { unit.stats.emplace_back(); });
    Citadel::OnNewWave(1);  // before the tally: not heard
    {
        const BattleTally tally;
        Citadel::OnNewWave(2);
        Citadel::OnNewWave(3);
        for (int i = 0; i < 3; ++i) Citadel::OnUnitCreepDestroyed(creep);
        Citadel::OnCreepDestination(creep);
        Citadel::OnTowerConstructed(tower);
        Citadel::OnTowerUpgraded(tower);
        Citadel::OnResource(std::vector<int>{-10, 0});
        // Only the negative amounts count, so the total is 10 + 3 = 13; a net sum would give 9.
        Citadel::OnResource(std::vector<int>{4, -3});  // gains do not offset spending
        Ability ability;
        Perk perk;
        Citadel::OnAbilityActivated(ability);
        Citadel::OnAbilityActivated(ability);
        Citadel::OnPerkPurchased(perk);
        // The number of the latest wave, not a count: two waves were announced here.
        EXPECT_EQ(tally.wave, 3);
        EXPECT_EQ(tally.creepsKilled, 3);
        EXPECT_EQ(tally.creepsArrived, 1);
        EXPECT_EQ(tally.towersBuilt, 1) << "an upgrade is no new tower";
        EXPECT_EQ(tally.resourcesSpent, 13);
        EXPECT_EQ(tally.abilitiesUsed, 2);
        EXPECT_EQ(tally.perksPurchased, 1);
    }
    // Created after the inner scope has closed, so it starts from zero.
    const BattleTally later;
    Citadel::OnUnitCreepDestroyed(creep);
    EXPECT_EQ(later.wave, 0) << "nothing from before it";
    EXPECT_EQ(later.creepsKilled, 1) << "the earlier tally let go of the hub";
}

}  // namespace
}  // namespace citadel
