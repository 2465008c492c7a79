/*
 * Runs battles without a window and checks the summary they end with, or the error that stops
 * them. Tests of the numbers call HeadlessRunner in the test process, where an empty string from
 * Run means success and the BattleSummary is filled in. Tests of printed output and exit codes
 * start the built program through the shell, with stdout and stderr joined. Nearly every run gets
 * a scratch data folder, so no saved progress carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CitadelProcess.h"
#include "app/HeadlessRunner.h"
#include "platform/ScratchDirectory.h"

namespace citadel {
namespace {

using test::LastLine;
using test::ProcessResult;
using test::RunCitadel;

TEST(HeadlessRunnerTest, ProvingGroundRegeneratesLifeToItsCapAndResources) {
    test::ScratchDirectory data;
    HeadlessOptions options;
    options.scene = "Proving Ground";
    options.seconds = 30.0;
    options.dataDir = data.Path().string();
    BattleSummary summary;
    ASSERT_EQ(HeadlessRunner(options).Run(summary), "");
    EXPECT_EQ(summary.state, "Play");
    // 30 seconds at 60 frames each give 1800, so a change of the runner's frame rate shows up
    // here.
    EXPECT_EQ(summary.frames, 1800u);
    EXPECT_NEAR(summary.gameSeconds, 30.0, 1e-3);
    EXPECT_EQ(summary.life, 20) << "14 + 0.25 per second for 30 s, held at the cap of 20";
    // 29 payments of 1.5 make 43.5, of which 43 whole gold count on top of the starting 120,
    // giving 163.
    EXPECT_EQ(summary.resources, (std::vector<int>{120 + 43})) << "1.5 gold per second for 29 whole seconds";
}

TEST(HeadlessRunnerTest, PrintsTheSummaryAsItsLastLine) {
    test::ScratchDirectory data;
    const ProcessResult run = RunCitadel("--headless --scene 'Proving Ground' --seconds 2 --seed 3 --data-dir '" +
                                         data.Path().string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The summary is the last line because log lines may come before it. ordered_json keeps the
    // keys in printed order; the plain json type would sort them, and the comparison of the key
    // order below would fail.
    const auto summary = nlohmann::ordered_json::parse(LastLine(run.output));
    EXPECT_EQ(summary["scene"], "Proving Ground");
    EXPECT_EQ(summary["state"], "Play");
    EXPECT_EQ(summary["frames"], 120);
    EXPECT_EQ(summary["resources"].size(), 1u);
    const std::vector<std::string> keys = {"scene",  "state",         "playerWon",      "life",        "resources",
                                           "wave",   "creepsKilled",  "creepsArrived",  "towersBuilt", "resourcesSpent",
                                           "energy", "abilitiesUsed", "perksPurchased", "frames",      "gameSeconds"};
    std::vector<std::string> printed;
    for (const auto& item : summary.items()) printed.push_back(item.key());
    EXPECT_EQ(printed, keys);
}

TEST(HeadlessRunnerTest, ABotOnAFieldWithoutPlatformsOrWavesChangesNothing) {
    for (const char* bot : {"basic", "none"}) {
        SCOPED_TRACE(bot);
        test::ScratchDirectory data;
        HeadlessOptions options;
        options.scene = "Proving Ground";
        options.seconds = 30.0;
        options.dataDir = data.Path().string();
        options.bot = bot;
        BattleSummary summary;
        ASSERT_EQ(HeadlessRunner(options).Run(summary), "");
        // The same 163 gold as in the run without a bot: with nowhere to build, even the basic bot
        // must spend nothing.
        EXPECT_EQ(summary.resources, (std::vector<int>{120 + 43}));
        EXPECT_EQ(summary.wave, 0);
        EXPECT_EQ(summary.towersBuilt, 0);
        EXPECT_EQ(summary.resourcesSpent, 0);
        EXPECT_EQ(summary.creepsKilled + summary.creepsArrived, 0);
    }
}

TEST(HeadlessRunnerTest, ABotPlaysUntilTheBattleIsOverUnlessTheSecondsAreGiven) {
    // A negative seconds stands for an option that was not given; runs is the length RunSeconds
    // must then answer.
    struct Case {
        const char* bot;
        double seconds;
        double runs;
    };
    // The third case tells zero from absent: a bot with 0 seconds given runs for 0 seconds, not
    // for the bot's default length.
    for (const Case& c : {Case{"", -1, HeadlessOptions::defaultSeconds}, Case{"basic", -1, HeadlessOptions::botSeconds},
                          Case{"none", 0, 0}, Case{"", 12.5, 12.5}, Case{"none", 12.5, 12.5}}) {
        SCOPED_TRACE(std::string(c.bot) + " " + std::to_string(c.seconds));
        HeadlessOptions options;
        options.bot = c.bot;
        if (c.seconds >= 0) options.seconds = c.seconds;
        EXPECT_EQ(options.RunSeconds(), c.runs);
    }
}

TEST(HeadlessRunnerTest, AnUnknownBotIsRefusedBeforeAnythingRuns) {
    // No data folder is set for this direct call, which must be refused for the bot's name before
    // any battle starts.
    HeadlessOptions options;
    options.scene = "Proving Ground";
    options.bot = "greedy";
    BattleSummary summary;
    EXPECT_EQ(HeadlessRunner(options).Run(summary), "unknown bot 'greedy' (known: basic, none)");

    test::ScratchDirectory data;
    const ProcessResult run =
        RunCitadel("--headless --scene 'Proving Ground' --bot greedy --data-dir '" + data.Path().string() + "'");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--bot"), std::string::npos) << run.output;
    // The summary would contain the quoted key "scene", so its absence shows that no battle was
    // reported.
    EXPECT_EQ(run.output.find("\"scene\""), std::string::npos) << "no summary: " << run.output;
}

TEST(HeadlessRunnerTest, UnknownSceneOrBrokenContentFailsWithOneLine) {
    test::ScratchDirectory data;
    const std::string dataArg = " --data-dir '" + data.Path().string() + "'";
    const ProcessResult unknown = RunCitadel("--headless --scene 'No Such Level' --seconds 1" + dataArg);
    EXPECT_NE(unknown.exitCode, 0);
    // Counts line ends over stdout and stderr together, so even one additional log line would fail
    // this.
    EXPECT_EQ(std::count(unknown.output.begin(), unknown.output.end(), '\n'), 1) << unknown.output;
    EXPECT_NE(unknown.output.find("No Such Level"), std::string::npos) << unknown.output;

    test::ScratchDirectory content;
    std::filesystem::create_directories(content.Path() / "scenes");
    // The stream is a temporary, closed at the end of the statement, so the file is completely
    // written before the child process reads it. The JSON has a string as its layer and sits on
    // one line, hence the "Broken.json:1:" expected below.
    std::ofstream(content.Path() / "scenes" / "Broken.json")
        << "{ \"objects\": [ { \"name\": \"A\", \"layer\": \"x\" } ] }";
    const ProcessResult broken =
        RunCitadel("--headless --scene Broken --seconds 1 --content '" + content.Path().string() + "'" + dataArg);
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_EQ(std::count(broken.output.begin(), broken.output.end(), '\n'), 1) << broken.output;
    EXPECT_NE(broken.output.find("Broken.json:1:"), std::string::npos) << broken.output;
}

// A battle on an empty tower list would be no game: the run stops naming the entry that was refused.
TEST(HeadlessRunnerTest, ARefusedDatabaseFailsTheRun) {
    test::ScratchDirectory data;
    test::ScratchDirectory copy;
    const std::filesystem::path content = copy.Path() / "content";
    // Copies the whole content folder so that the tower list is the one thing that differs, and
    // the source tree stays untouched.
    std::filesystem::copy(CITADEL_SOURCE_DIR "/content", content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "DB_Citadel" / "TowerDB.json", std::ios::trunc)
        << "{ \"towerList\": [\n \"prefab:Towers/Gun1\",\n \"prefab:Towers/Nope\"] }";
    const ProcessResult run = RunCitadel("--headless --scene 'Level 1' --seconds 1 --content '" + content.string() +
                                         "' --data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(LastLine(run.output),
              R"(citadel: content/DB_Citadel/TowerDB.json:3: towerList[1]: unknown template "Towers/Nope")")
        << run.output;
}

// The size is checked before anything opens, so that a typo fails at once, display or not.
TEST(HeadlessRunnerTest, AScreenshotSizeThatIsNoSizeIsRefusedWithOneLine) {
    // The cases cover a zero side, a missing height with and without the x, letters, a third
    // number and a width above 16384. Malformed and out-of-range sizes get different messages, so
    // the check below compares just their common beginning.
    for (const char* size : {"0x720", "1280", "1280x", "axb", "1280x720x3", "99999x10"}) {
        SCOPED_TRACE(size);
        const ProcessResult run = RunCitadel(std::string("--screenshot out.png --size ") + size);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(LastLine(run.output).rfind("citadel: --size must be", 0), 0u) << run.output;
    }
}

}  // namespace
}  // namespace citadel
