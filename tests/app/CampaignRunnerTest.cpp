// The headless campaign over two process starts: the second one goes on where the first stopped.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/ScratchDirectory.h"
#include "CitadelProcess.h"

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
        test::RunCitadel("--headless --campaign --bot basic --seed 1 --ads skip " + dataDir);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<nlohmann::json> won = JsonLines(second.output);
    ASSERT_GE(won.size(), 2u) << second.output;
    // The tutorial's steps were all read in the first run: the lost battle does not undo that.
    EXPECT_EQ(won[0]["scene"], "Level 1");
    EXPECT_EQ(won[0]["playerWon"], true);
    // A skipped video pays the plain reward: stars times the level's base of 20.
    EXPECT_EQ(won[0]["gearEarned"], won[0]["stars"].get<int>() * 20);
    const nlohmann::json& summary = won.back();
    EXPECT_EQ(summary["lost"], 0);
    EXPECT_EQ(summary["allAvailableWon"], true);
    EXPECT_EQ(summary["gearTotal"], won[won.size() - 2]["gearTotal"]);

    const test::ProcessResult third = test::RunCitadel("--headless --campaign --bot basic --seed 1 " + dataDir);
    const std::vector<nlohmann::json> nothingLeft = JsonLines(third.output);
    ASSERT_EQ(nothingLeft.size(), 1u) << third.output;
    EXPECT_EQ(nothingLeft[0]["battles"], 0);
    EXPECT_EQ(nothingLeft[0]["gearTotal"], summary["gearTotal"]);
}

}  // namespace
}  // namespace citadel
