// The headless campaign over two process starts: the second one goes on where the first stopped.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/ScratchDirectory.h"
#include "CitadelProcess.h"
#include "platform/LevelList.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/local/LocalLevelProfile.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqliteSaveStore.h"

namespace citadel {
namespace {

// The JSON lines of a run's standard output, log lines left out.
std::vector<nlohmann::json> JsonLines(const std::string& output) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(CampaignRunnerTest, ASecondRunGoesOnWhereTheFirstStopped) {
    test::ScratchDirectory scratch;
    const std::string dataDir = "--data-dir '" + scratch.Path().string() + "'";
    // With no bot playing the tutorial battle is lost: the campaign stops there.
    const test::ProcessResult first = test::RunCitadel("--headless --campaign --bot none --seed 1 " + dataDir);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::vector<nlohmann::json> lost = JsonLines(first.output);
    ASSERT_EQ(lost.size(), 2u) << first.output;
    EXPECT_EQ(lost[0]["scene"], "First Tutorial");
    EXPECT_EQ(lost[0]["playerWon"], false);
    EXPECT_EQ(lost[1]["nextLevel"], "Level 1");

    const test::ProcessResult second =
        test::RunCitadel("--headless --campaign --bot basic --seed 1 --ads skip --battles 3 " + dataDir);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<nlohmann::json> won = JsonLines(second.output);
    ASSERT_EQ(won.size(), 4u) << second.output;
    // The tutorial's steps were all read in the first run: the lost battle does not undo that. Each win unlocks
    // the next level, which is the one played next.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(won[i]["scene"], "Level " + std::to_string(i + 1));
        EXPECT_EQ(won[i]["playerWon"], true);
        EXPECT_GE(won[i]["stars"].get<int>(), 1);
        // A skipped video pays the plain reward: stars times the level's base of 20, 22, 24.
        EXPECT_EQ(won[i]["gearEarned"], won[i]["stars"].get<int>() * (20 + 2 * i));
    }
    const nlohmann::json& summary = won.back();
    EXPECT_EQ(summary["lost"], 0);
    EXPECT_EQ(summary["levelsCompleted"], 3);
    EXPECT_EQ(summary["nextLevel"], "Level 4");
    EXPECT_EQ(summary["allAvailableWon"], false);
    EXPECT_EQ(summary["gearTotal"], won[2]["gearTotal"]);

    const test::ProcessResult third =
        test::RunCitadel("--headless --campaign --bot basic --seed 1 --battles 1 " + dataDir);
    const std::vector<nlohmann::json> next = JsonLines(third.output);
    ASSERT_EQ(next.size(), 2u) << third.output;
    EXPECT_EQ(next[0]["scene"], "Level 4");
    EXPECT_EQ(next[0]["gearTotal"], summary["gearTotal"].get<int>() + next[0]["gearEarned"].get<int>());
    EXPECT_EQ(next[1]["nextLevel"], "Level 5");
}

// A campaign won up to its last level: the run plays that one and then has nothing left to play. (That a win opens
// the next level, which the run plays next, the test above shows; one level here keeps the child process short.)
TEST(CampaignRunnerTest, TheLastLevelWonLeavesNothingToPlay) {
    test::ScratchDirectory scratch;
    {
        SqliteDatabase database(scratch.Path());
        SqliteSaveStore save(database);
        save.SaveInt(0, "Gear");
        save.SaveInt(1, "Tutorial");
        Engine engine;
        LocalLevelProfile levels(database, engine.Scenes(), Content::LoadDatabase<LevelList>(LevelList::resourcePath),
                                 Content::SceneNames());
        for (int n = 1; n <= 39; ++n) levels.Complete("Level " + std::to_string(n), 3);
    }
    const std::string dataDir = "--data-dir '" + scratch.Path().string() + "'";
    const test::ProcessResult run = test::RunCitadel("--headless --campaign --bot basic --seed 1 " + dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<nlohmann::json> lines = JsonLines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0]["scene"], "Level 40");
    EXPECT_EQ(lines[0]["playerWon"], true);
    EXPECT_EQ(lines[1]["levelsCompleted"], 40);
    EXPECT_EQ(lines[1]["allAvailableWon"], true);
}

}  // namespace
}  // namespace citadel
