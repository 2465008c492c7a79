// Level 1 played headless from seed 1 as `citadel --headless --scene "Level 1" --bot basic --seed 1` plays it, to
// the end of the battle: the greedy bot holds it to the last wave, and with nobody building the creeps walk
// through until the life runs out.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessRunner.h"
#include "platform/ScratchDirectory.h"

namespace citadel {
namespace {

BattleSummary PlayLevel1(const std::string& bot) {
    test::ScratchDirectory data;
    HeadlessOptions options;
    options.scene = "Level 1";
    options.seed = 1;
    options.dataDir = data.Path().string();
    options.bot = bot;
    BattleSummary summary;
    EXPECT_EQ(HeadlessRunner(options).Run(summary), "");
    return summary;
}

TEST(BotScenarioTest, TheBasicBotWinsLevel1) {
    const BattleSummary summary = PlayLevel1("basic");
    EXPECT_EQ(summary.state, "Over");
    EXPECT_TRUE(summary.playerWon);
    EXPECT_GT(summary.life, 0);
    EXPECT_GT(summary.towersBuilt, 0);
    EXPECT_GT(summary.resourcesSpent, 0);
    EXPECT_GT(summary.creepsKilled, summary.creepsArrived);
    EXPECT_GT(summary.wave, 1);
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

}  // namespace
}  // namespace citadel
