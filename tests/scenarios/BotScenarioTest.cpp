// Level 1 played headless from seed 1 as `citadel --headless --scene "Level 1" --bot basic --seed 1` plays it, to
// the end of the battle: the greedy bot holds it to the last wave, and with nobody building the creeps walk
// through until the life runs out.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessRunner.h"
#include "battle/core/Citadel.h"
#include "battle/field/UnitCreep.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Subscription.h"

namespace citadel {
namespace {

BattleSummary Play(const std::string& scene, uint64_t seed, const std::string& bot) {
    test::ScratchDirectory data;
    HeadlessOptions options;
    options.scene = scene;
    options.seed = seed;
    options.dataDir = data.Path().string();
    options.bot = bot;
    BattleSummary summary;
    EXPECT_EQ(HeadlessRunner(options).Run(summary), "");
    return summary;
}

BattleSummary PlayLevel1(const std::string& bot) { return Play("Level 1", 1, bot); }

TEST(BotScenarioTest, TheBasicBotWinsLevel1) {
    const BattleSummary summary = PlayLevel1("basic");
    EXPECT_EQ(summary.state, "Over");
    EXPECT_TRUE(summary.playerWon);
    EXPECT_GT(summary.life, 0);
    EXPECT_GT(summary.towersBuilt, 0);
    EXPECT_GT(summary.resourcesSpent, 0);
    EXPECT_GT(summary.creepsKilled, summary.creepsArrived);
    EXPECT_GT(summary.wave, 1);
    EXPECT_GT(summary.abilitiesUsed, 0) << "the atom bomb went off once it was charged";
    EXPECT_GT(summary.perksPurchased, 0) << "what the towers left bought a perk";
}

TEST(BotScenarioTest, WithNobodyBuildingLevel1IsLost) {
    const BattleSummary summary = PlayLevel1("none");
    EXPECT_EQ(summary.state, "Over");
    EXPECT_FALSE(summary.playerWon);
    EXPECT_LE(summary.life, 0);
    EXPECT_EQ(summary.towersBuilt, 0);
    EXPECT_EQ(summary.resourcesSpent, 0);
    EXPECT_GT(summary.creepsArrived, 0);
    EXPECT_GE(summary.wave, 1);
}

// Pooled creeps come back for later waves. A hit resolved as a killing blow against a creep's last life, with its
// few hit points, once landed on the fresh creep of the next wave and killed it outright; a creep destroyed with
// most of its hit points left is the mark of such a hit (an instant kill takes all hit points of the life it was
// rolled on). A fair killing blow may find a little more life than it was resolved against: a support creep's buff
// regenerates hit points while the shot is in flight.
TEST(BotScenarioTest, InLevel2NoCreepDiesOfAHitMeantForItsLastLife) {
    int killedWithHPLeft = 0;
    int killed = 0;
    Subscription destroyedSub = Citadel::onCreepDestroyedE.Subscribe([&](UnitCreep& creep) {
        ++killed;
        if (creep.HP > 0.5f * creep.GetFullHP()) ++killedWithHPLeft;
    });
    const BattleSummary summary = Play("Level 2", 2, "basic");
    EXPECT_EQ(summary.state, "Over");
    EXPECT_GT(killed, 0);
    EXPECT_EQ(killedWithHPLeft, 0);
}

}  // namespace
}  // namespace citadel
