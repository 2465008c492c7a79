/*
 * Turns the program's arguments into a LaunchRequest and runs the mode it names. ParseCommandLine
 * answers -1 when the program should go on and an exit code when it should stop; RunCommandLine
 * then hands the options to one Run function per mode. The helpers report trouble as text, with an
 * empty string for success, and Failed turns such text into a line on the error stream and exit
 * code 1. Options that do not fit together give 2 instead. Results go to standard output, so
 * messages never mix with the JSON there.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/BattleBot.h"
#include "app/CampaignRunner.h"
#include "app/GameWindowLoop.h"
#include "app/HeadlessRunner.h"
#include "app/SaveStringCommand.h"
#include "app/Screenshot.h"
#include "platform/engine/Engine.h"

namespace citadel {
namespace {

// The window opens on the main menu when no scene is given, while a screenshot falls back to a
// battle, since it plays one before drawing.
constexpr const char* kFirstScene = "Start";
constexpr const char* kFirstBattle = "Level 1";
// The limit for each side, in pixels.
constexpr int kLargestPicture = 16384;
// A day of game time: far beyond any battle, and still a run that ends.
constexpr double kLongestRun = 86400;

int Failed(const std::string& error) {
    std::cerr << "citadel: " << error << '\n';
    return 1;
}

// The whole of `text` as a number of type T, or false.
template <class T>
bool ReadWhole(std::string_view text, T& value) {
    // from_chars stops at the first character it cannot use, so "12abc" reads 12 but `stop` falls
    // short of `end` and the text is refused. Leading blanks and a plus sign are refused too, and
    // the locale plays no part. `value` may have been changed even when the answer is false.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

std::string ParseSeconds(const std::string& text, double& seconds) {
    // Text left empty means the option was not given, and `seconds` keeps the value it came with.
    if (text.empty()) return "";
    // from_chars accepts "nan" and "inf". The finite test is needed for "nan", which would pass
    // both range comparisons because each of them is false for it.
    if (!ReadWhole(text, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestRun)
        return "--seconds must be a number from 0 to " + std::to_string(int(kLongestRun)) + ", not '" + text + "'";
    return "";
}

std::string ParseSeed(const std::string& text, uint64_t& seed) {
    // The unsigned type refuses "-1", and 18446744073709551616, one past the largest value, is
    // reported as out of range rather than wrapped to 0.
    if (text.empty() || ReadWhole(text, seed)) return "";
    return "--seed must be a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
           ", not '" + text + "'";
}

// "WIDTHxHEIGHT" in pixels; the reason it is not one, or an empty string.
std::string ParseSize(const std::string& text, glm::ivec2& size) {
    // Read wider than an int, so that 4294967297 is too large rather than wrapped to 1.
    int64_t width = 0;
    int64_t height = 0;
    // Splits at the first x of either case. "1280X720" gives 1280 and 720, whereas "1280x720x2"
    // leaves "720x2" for the height, which is not a whole number and is refused.
    const size_t separator = text.find_first_of("xX");
    const bool read = separator != std::string::npos && ReadWhole(std::string_view(text).substr(0, separator), width) &&
                      ReadWhole(std::string_view(text).substr(separator + 1), height);
    if (!read) return "--size must be WIDTHxHEIGHT, e.g. 1280x720, not '" + text + "'";
    // 4294967297 gets as far as this check and receives the message about the range; a number too
    // large even for 64 bits fails to read and receives the one about the form.
    if (width < 1 || height < 1 || width > kLargestPicture || height > kLargestPicture)
        return "--size must be between 1x1 and " + std::to_string(kLargestPicture) + "x" +
               std::to_string(kLargestPicture) + ", not '" + text + "'";
    // Both sides are at most 16384 by now, so the casts lose nothing.
    size = {int(width), int(height)};
    return "";
}

// The picture is written only after the whole battle, so a path that cannot take it is refused before it starts.
// A file made for the test is removed again.
std::string WriteProblem(const std::string& path) {
    // Passing an error code selects the overloads that do not throw. A failed query counts as "not
    // there", and the attempt to open the file below then decides.
    std::error_code ignored;
    const bool existed = std::filesystem::exists(path, ignored);
    if (existed && !std::filesystem::is_regular_file(path, ignored))
        return "cannot write the screenshot to '" + path + "': not a regular file";
    // Append mode leaves an existing picture as it is; opening it plainly for writing would empty
    // it before the new one is ready.
    if (!std::ofstream(path, std::ios::app | std::ios::binary))
        return "cannot write the screenshot to '" + path + "': " + std::strerror(errno);
    if (!existed) std::filesystem::remove(path, ignored);
    return "";
}

// Only the scene, the folders and the online answer reach the window; a seed, a bot or a number of
// seconds has no effect here.
int RunWindow(const HeadlessOptions& options) {
    const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
    const std::string error =
        GameWindowLoop(scene, options.contentDir, options.dataDir, options.cloudDir, options.online).Run();
    return error.empty() ? 0 : Failed(error);
}

// Plays as --headless does, then draws the last frame into the file.
int RunScreenshot(HeadlessOptions options, const std::string& path) {
    // The quick checks come first: the path, then the means to draw, and only then the battle,
    // which may take long.
    if (std::string error = WriteProblem(path); !error.empty()) return Failed(error);
    if (options.scene.empty()) options.scene = kFirstBattle;
    std::string error;
    const std::unique_ptr<Screenshot> screenshot = Screenshot::Open(error);
    if (!screenshot) return Failed(error);
    BattleSummary summary;
    // The callback keeps to the same convention of a reason or an empty string, and writes no file
    // when drawing failed. The summary is filled but not printed in this mode.
    error = HeadlessRunner(options).Run(summary, [&](Engine& engine) {
        std::string failure;
        const Picture picture = screenshot->Take(engine.Scenes(), failure);
        return failure.empty() ? picture.WritePng(path) : failure;
    });
    return error.empty() ? 0 : Failed(error);
}

int RunCampaign(const HeadlessOptions& options) {
    const std::string error = CampaignRunner(options).Run(std::cout);
    return error.empty() ? 0 : Failed(error);
}

int RunExportSave(const HeadlessOptions& options) {
    const std::string error = SaveStringCommand::Export(options, std::cout);
    return error.empty() ? 0 : Failed(error);
}

int RunImportSave(const HeadlessOptions& options, const std::string& text) {
    const std::string error = SaveStringCommand::Import(options, text, std::cout);
    return error.empty() ? 0 : Failed(error);
}

int RunHeadless(const HeadlessOptions& options) {
    BattleSummary summary;
    const std::string error = HeadlessRunner(options).Run(summary);
    // The summary is printed only for a run that succeeded, so a script never reads a half-filled
    // one.
    if (!error.empty()) return Failed(error);
    std::cout << summary.ToJson() << std::endl;
    return 0;
}

}  // namespace

int ParseCommandLine(int argc, char** argv, LaunchRequest& request) {
    CLI::App app{"Citadel, a tower-defense game"};
    HeadlessOptions& options = request.options;
    bool headless = false;
    // Seconds, seed and size are taken as text so that the parsers above can word their own
    // messages, and so that empty can stand for "not given".
    std::string seconds;
    std::string seed;
    std::string size = "1280x720";
    app.add_flag("--headless", headless, "Play without a window and print a JSON summary");
    // The option itself is kept so that its count tells whether it was given; an empty file name
    // could not be told from a missing one otherwise.
    CLI::Option* screenshot =
        app.add_option("--screenshot", request.screenshotPath,
                       "Play as --headless does, then save the last frame as a PNG file (needs a display, e.g. Xvfb)");
    app.add_option("--size", size, "Size of the screenshot in pixels, WIDTHxHEIGHT (default 1280x720)");
    app.add_option("--scene", options.scene, "Scene to play, e.g. \"Proving Ground\"");
    app.add_option("--seconds", seconds,
                   "Game seconds to run headless, 0 to 86400 (60 frames per second; default 30, with a bot until "
                   "the battle is over, at most 3600)");
    app.add_option("--seed", seed, "Seed of the game's random numbers, 0 to 18446744073709551615");
    app.add_option("--data-dir", options.dataDir, "Folder of the save database (default $XDG_DATA_HOME/citadel)");
    app.add_option("--cloud-dir", options.cloudDir,
                   "Folder that plays the cloud of saved games; installations sharing it are one player's devices "
                   "(default: cloud in the data directory)");
    app.add_option("--content", options.contentDir, "Folder of the game's content files");
    bool exportSave = false;
    app.add_flag("--export-save", exportSave, "Print the data directory's cloud-save string");
    CLI::Option* importSave = app.add_option("--import-save", request.saveString,
                                             "Restore the data directory from a cloud-save string (refused as a "
                                             "whole when it is not a valid one)");
    // The accepted names come from BattleBot, so a bot added to that list is accepted here without
    // a change.
    app.add_option("--bot", options.bot, "Who plays headless: basic builds and upgrades towers, none only calls waves")
        ->check(CLI::IsMember(BattleBot::Names()));
    app.add_option("--ads", options.ads,
                   "How advertisements end headless: complete (watched to the end), skip (closed at once) or "
                   "unavailable (none ever ready)")
        ->check(CLI::IsMember({"complete", "skip", "unavailable"}));
    bool offline = false;
    app.add_flag("--offline", offline, "Answer the online check with 'offline' (the rate reward is then refused)");
    app.add_option(
           "--battles", options.battles,
           "With --campaign: stop after this many battles, 1 to 1000 (default: play on until a loss or the end)")
        ->check(CLI::Range(1, 1000));
    bool campaign = false;
    app.add_flag("--campaign", campaign,
                 "With --headless: start at the main menu and play the campaign through its buttons (needs --bot)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives as an exception as well; exit() prints the fitting text and
        // returns 0 for help, or an error code for bad arguments.
        return app.exit(error);
    }
    options.online = !offline;
    // All three are parsed before the loop starts, and the first problem in this order is
    // reported. A malformed --size is therefore refused even in modes that draw no picture.
    for (const std::string& problem :
         {ParseSeconds(seconds, options.seconds), ParseSeed(seed, options.seed), ParseSize(size, options.screenSize)})
        if (!problem.empty()) return Failed(problem);
    // The modes are tried in a fixed order, and the first match wins: save strings, screenshot,
    // campaign, headless, window. `--screenshot a.png --headless` thus takes a screenshot and does
    // not insist on --scene.
    if (exportSave || importSave->count() > 0) {
        if (exportSave && importSave->count() > 0) {
            std::cerr << "citadel: --export-save and --import-save cannot be combined\n";
            return 2;
        }
        request.mode = exportSave ? _LaunchMode::ExportSave : _LaunchMode::ImportSave;
        return -1;
    }
    if (screenshot->count() > 0) {
        if (request.screenshotPath.empty()) return Failed("--screenshot needs the name of the file to write");
        request.mode = _LaunchMode::Screenshot;
        return -1;
    }
    // Set after the screenshot branch, which needs the size, so it is dropped for the campaign and
    // headless modes too.
    options.screenSize = {};  // a window has its own size
    // Has to come before the --scene check below, because a campaign starts at the main menu and
    // needs no scene.
    if (campaign) {
        if (!headless || options.bot.empty()) {
            std::cerr << "citadel: --campaign needs --headless and --bot NAME\n";
            return 2;
        }
        request.mode = _LaunchMode::Campaign;
        return -1;
    }
    // The mode is left as the request was created, and no scene is demanded.
    if (!headless) return -1;
    if (options.scene.empty()) {
        std::cerr << "citadel: --headless needs --scene NAME\n";
        return 2;
    }
    request.mode = _LaunchMode::Headless;
    return -1;
}

int RunCommandLine(int argc, char** argv) {
    LaunchRequest request;
    // Includes 0, so a request for help ends here without starting the game.
    if (const int exitCode = ParseCommandLine(argc, argv, request); exitCode >= 0) return exitCode;
    switch (request.mode) {
        case _LaunchMode::Headless:
            return RunHeadless(request.options);
        case _LaunchMode::Screenshot:
            return RunScreenshot(request.options, request.screenshotPath);
        case _LaunchMode::Campaign:
            return RunCampaign(request.options);
        case _LaunchMode::ExportSave:
            return RunExportSave(request.options);
        case _LaunchMode::ImportSave:
            return RunImportSave(request.options, request.saveString);
        case _LaunchMode::Window:
            break;
    }
    return RunWindow(request.options);
}

}  // namespace citadel
