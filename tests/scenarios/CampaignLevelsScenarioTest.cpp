// Every level of the campaign can be won and can be lost: the basic bot wins it and a player who builds nothing
// loses it. One test per level, so that ctest plays the forty side by side; each plays its battle to the end
// twice, from the same seed as the headless campaign. The endless variants each hold a first minute against
// the basic bot, their waves drawn over every path of their map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/HeadlessRunner.h"
#include "battle/core/GameControl.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Scene.h"
#include "progression/MyCanvasControl.h"

namespace citadel {
namespace {

constexpr int kCampaignLevels = 40;

BattleSummary Play(const std::string& scene, const char* bot, double seconds = -1) {
    test::ScratchDirectory data;
    HeadlessOptions options;
    options.scene = scene;
    options.seed = 1;
    options.seconds = seconds;
    options.dataDir = data.Path().string();
    options.bot = bot;
    BattleSummary summary;
    EXPECT_EQ(HeadlessRunner(options).Run(summary), "") << scene;
    return summary;
}

std::vector<std::string> CampaignLevels() {
    std::vector<std::string> levels;
    for (int n = 1; n <= kCampaignLevels; ++n) levels.push_back("Level " + std::to_string(n));
    return levels;
}

std::vector<std::string> EndlessLevels() {
    std::vector<std::string> levels;
    for (int n = 5; n <= kCampaignLevels; n += 5) levels.push_back(fmt::format("Level {:02} EndLess", n));
    return levels;
}

std::string LevelTestName(const ::testing::TestParamInfo<std::string>& param) {
    std::string name;
    for (char c : param.param)
        if (c != ' ') name += c;
    return name;
}

// Three stars ask for the full life at the end of a battle: every level starts with it and lets the player keep it.
TEST(CampaignLifeTest, EveryLevelStartsWithTheLifeThreeStarsAskFor) {
    Engine engine;
    for (const std::string& level : CampaignLevels()) {
        SCOPED_TRACE(level);
        Scene scene(level);
        ASSERT_EQ(Content::LoadScene(level, scene), "");
        std::vector<GameControl*> controls;
        scene.CollectComponents(controls, true);
        ASSERT_EQ(controls.size(), 1u);
        EXPECT_GE(controls[0]->playerLife, MyCanvasControl::fullLife);
        if (controls[0]->capLife) {
            EXPECT_GE(controls[0]->playerLifeCap, MyCanvasControl::fullLife);
        }
    }
}

class CampaignLevelTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CampaignLevelTest, TheBasicBotWinsItAndAnEmptyFieldLosesIt) {
    const BattleSummary won = Play(GetParam(), "basic");
    EXPECT_TRUE(won.playerWon) << won.ToJson();
    EXPECT_GT(won.life, 0);
    const BattleSummary lost = Play(GetParam(), "none");
    EXPECT_FALSE(lost.playerWon) << lost.ToJson();
    EXPECT_EQ(lost.life, 0) << "the battle ended with the walls standing";
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignLevelTest, ::testing::ValuesIn(CampaignLevels()), LevelTestName);

class EndlessLevelTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EndlessLevelTest, HoldsAFirstMinuteWithoutComplaint) {
    LogCapture log;
    const BattleSummary minute = Play(GetParam(), "basic", 60);
    EXPECT_EQ(minute.state, "Play") << minute.ToJson();
    EXPECT_GE(minute.wave, 2) << "waves keep coming";
    EXPECT_GT(minute.creepsKilled, 0);
    EXPECT_EQ(log.Text().find("error"), std::string::npos) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Endless, EndlessLevelTest, ::testing::ValuesIn(EndlessLevels()), LevelTestName);

}  // namespace
}  // namespace citadel
