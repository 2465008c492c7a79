#include "app/CommandLine.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "app/BattleBot.h"
#include "app/GameWindowLoop.h"
#include "app/HeadlessRunner.h"

namespace citadel {
namespace {

constexpr const char* kFirstScene = "Level 1";

int RunWindow(const HeadlessOptions& options) {
    const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
    const std::string error = GameWindowLoop(scene, options.contentDir).Run();
    if (error.empty()) return 0;
    std::cerr << "citadel: " << error << '\n';
    return 1;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Citadel, a tower-defense game"};
    HeadlessOptions options;
    bool headless = false;
    app.add_flag("--headless", headless, "Play without a window and print a JSON summary");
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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }

    if (!headless) return RunWindow(options);
    if (options.scene.empty()) {
        std::cerr << "citadel: --headless needs --scene NAME\n";
        return 2;
    }
    BattleSummary summary;
    const std::string error = HeadlessRunner(options).Run(summary);
    if (!error.empty()) {
        std::cerr << "citadel: " << error << '\n';
        return 1;
    }
    std::cout << summary.ToJson() << std::endl;
    return 0;
}

}  // namespace citadel
