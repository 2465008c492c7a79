#include "app/CommandLine.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/BattleBot.h"
#include "app/CampaignRunner.h"
#include "app/GameWindowLoop.h"
#include "app/HeadlessRunner.h"
#include "app/Screenshot.h"
#include "platform/engine/Engine.h"

namespace citadel {
namespace {

constexpr const char* kFirstScene = "Start";
constexpr const char* kFirstBattle = "Level 1";
constexpr int kLargestPicture = 16384;

int Failed(const std::string& error) {
    std::cerr << "citadel: " << error << '\n';
    return 1;
}

int RunWindow(const HeadlessOptions& options) {
    const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
    const std::string error = GameWindowLoop(scene, options.contentDir, options.dataDir, options.online).Run();
    return error.empty() ? 0 : Failed(error);
}

// "WIDTHxHEIGHT" in pixels; the reason it is not one, or an empty string.
std::string ParseSize(const std::string& text, glm::ivec2& size) {
    char separator = 0;
    char rest = 0;
    const int read = std::sscanf(text.c_str(), "%d%c%d%c", &size.x, &separator, &size.y, &rest);
    if (read != 3 || (separator != 'x' && separator != 'X'))
        return "--size must be WIDTHxHEIGHT, e.g. 1280x720, not '" + text + "'";
    if (size.x < 1 || size.y < 1 || size.x > kLargestPicture || size.y > kLargestPicture)
        return "--size must be between 1x1 and " + std::to_string(kLargestPicture) + "x" +
               std::to_string(kLargestPicture) + ", not '" + text + "'";
    return "";
}

// Plays as --headless does, then draws the last frame into the file.
int RunScreenshot(HeadlessOptions options, const std::string& sizeText, const std::string& path) {
    if (std::string error = ParseSize(sizeText, options.screenSize); !error.empty()) return Failed(error);
    if (options.scene.empty()) options.scene = kFirstBattle;
    std::string error;
    const std::unique_ptr<Screenshot> screenshot = Screenshot::Open(error);
    if (!screenshot) return Failed(error);
    BattleSummary summary;
    error = HeadlessRunner(options).Run(summary, [&](Engine& engine) {
        std::string failure;
        const Picture picture = screenshot->Take(engine.Scenes(), failure);
        return failure.empty() ? picture.WritePng(path) : failure;
    });
    return error.empty() ? 0 : Failed(error);
}

int RunCampaign(bool headless, const HeadlessOptions& options) {
    if (!headless || options.bot.empty()) {
        std::cerr << "citadel: --campaign needs --headless and --bot NAME\n";
        return 2;
    }
    const std::string error = CampaignRunner(options).Run(std::cout);
    return error.empty() ? 0 : Failed(error);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Citadel, a tower-defense game"};
    HeadlessOptions options;
    bool headless = false;
    std::string screenshotPath;
    std::string size = "1280x720";
    app.add_flag("--headless", headless, "Play without a window and print a JSON summary");
    app.add_option("--screenshot", screenshotPath,
                   "Play as --headless does, then save the last frame as a PNG file (needs a display, e.g. Xvfb)");
    app.add_option("--size", size, "Size of the screenshot in pixels, WIDTHxHEIGHT (default 1280x720)");
    app.add_option("--scene", options.scene, "Scene to play, e.g. \"Proving Ground\"");
    app.add_option(
           "--seconds", options.seconds,
           "Game seconds to run headless (60 frames per second; default 30, with a bot until the battle is over, "
           "at most 3600)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the game's random numbers");
    app.add_option("--data-dir", options.dataDir, "Folder of the save database (default $XDG_DATA_HOME/citadel)");
    app.add_option("--content", options.contentDir, "Folder of the game's content files");
    app.add_option("--bot", options.bot, "Who plays headless: basic builds and upgrades towers, none only calls waves")
        ->check(CLI::IsMember(BattleBot::Names()));
    app.add_option("--ads", options.ads,
                   "How advertisements end headless: complete (watched to the end), skip (closed at once) or "
                   "unavailable (none ever ready)")
        ->check(CLI::IsMember({"complete", "skip", "unavailable"}));
    bool offline = false;
    app.add_flag("--offline", offline, "Answer the online check with 'offline' (the rate reward is then refused)");
    bool campaign = false;
    app.add_flag("--campaign", campaign,
                 "With --headless: start at the main menu and play the campaign through its buttons (needs --bot)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }

    options.online = !offline;
    if (!screenshotPath.empty()) return RunScreenshot(options, size, screenshotPath);
    if (campaign) return RunCampaign(headless, options);
    if (!headless) return RunWindow(options);
    if (options.scene.empty()) {
        std::cerr << "citadel: --headless needs --scene NAME\n";
        return 2;
    }
    BattleSummary summary;
    const std::string error = HeadlessRunner(options).Run(summary);
    if (!error.empty()) return Failed(error);
    std::cout << summary.ToJson() << std::endl;
    return 0;
}

}  // namespace citadel
