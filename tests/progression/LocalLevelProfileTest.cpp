/*
 * Exercises the campaign progress stored in SQLite: which levels are open, which stars are kept,
 * and how the current and next level are found. Most tests use the service that ProgressionScene
 * builds over its short level list, where each campaign level names the one before it. The restart
 * test builds its own service twice on a scratch directory instead, because only a database on
 * disk outlives its connection.
 */
#include "platform/local/LocalLevelProfile.h"

#include <gtest/gtest.h>

#include "../platform/ScratchDirectory.h"
#include "ProgressionScene.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

TEST(LocalLevelProfileTest, LevelsUnlockInListOrderSoTheLockedOnesFormTheTail) {
    test::ProgressionScene scene("LevelSelect");
    LocalLevelProfile& levels = scene.levels;
    EXPECT_FALSE(levels.IsLocked("Level 1"));
    EXPECT_TRUE(levels.IsLocked("Level 2"));
    EXPECT_TRUE(levels.IsLocked("Level 05 EndLess"));
    levels.Complete("Level 1", 1);
    levels.Complete("Level 2", 3);
    levels.Complete("Level 5", 2);
    std::vector<bool> locked;
    // In the short list Level 5 follows Level 2, so wins on Levels 1, 2 and 5 also open Level 6:
    // four open entries, then Levels 7, 20 and 40 locked.
    for (const std::string& level : levels.CampaignLevels()) locked.push_back(levels.IsLocked(level));
    EXPECT_EQ(locked, (std::vector<bool>{false, false, false, false, true, true, true}));
    EXPECT_FALSE(levels.IsLocked("Level 05 EndLess"));
    EXPECT_TRUE(levels.GetBool("Level 2", "star_3"));
    EXPECT_TRUE(levels.GetBool("Level 5", "star_2"));
    EXPECT_FALSE(levels.GetBool("Level 5", "star_3"));
}

TEST(LocalLevelProfileTest, ProgressSurvivesARestartAndFewerStarsKeepTheOldOnes) {
    test::ScratchDirectory scratch;
    {
        // The inner scope closes this database before the same directory is opened again, so the
        // second profile can only read what reached the disk.
        SqliteDatabase database(scratch.Path());
        Engine engine;
        LocalLevelProfile levels(database, engine.Scenes(), test::SmallLevelList(), {});
        levels.Complete("Level 1", 3);
        levels.Complete("Level 1", 1);
    }
    SqliteDatabase database(scratch.Path());
    Engine engine;
    const LocalLevelProfile levels(database, engine.Scenes(), test::SmallLevelList(), {});
    EXPECT_TRUE(levels.IsCompleted("Level 1"));
    EXPECT_TRUE(levels.GetBool("Level 1", "star_3"));
    EXPECT_FALSE(levels.IsLocked("Level 2"));
}

TEST(LocalLevelProfileTest, TheNextLevelIsTheNextCampaignBattleAndLoadsRefuseWhatCannotOpen) {
    {
        test::ProgressionScene scene("Level 7");
        EXPECT_EQ(scene.levels.CurrentLevelName(), "Level 7");
        EXPECT_EQ(scene.levels.NextLevelName(), "Level 20");
        LogCapture log;
        EXPECT_EQ(scene.levels.LoadLevelAsync("Level 99"), "\"Level 99\" is not in the level list");
        EXPECT_NE(log.Text().find("\"Level 99\" is not in the level list"), std::string::npos);
        scene.RunSeconds(0.1);
        EXPECT_EQ(scene.levels.CurrentLevelName(), "Level 7") << "a refused load leaves the battle running";
    }
    // Level 40 is the last campaign entry; the endless levels listed behind it do not count as a
    // next level.
    test::ProgressionScene last("Level 40");
    EXPECT_FALSE(last.levels.HasNextLevel());
}

}  // namespace
}  // namespace citadel
