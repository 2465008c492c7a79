#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace citadel {

// What a headless run plays and where it keeps its data.
struct HeadlessOptions {
    static constexpr double defaultSeconds = 30.0;
    // A bot's battle runs until it is over; this only stops an endless one.
    static constexpr double botSeconds = 3600.0;

    std::string scene;
    double seconds = -1;  // game time to run, at 60 frames per second; negative: the default of `RunSeconds`
    uint64_t seed = 1;
    std::string dataDir;           // empty: the platform default
    std::string cloudDir;          // the folder that plays the cloud of saved games; empty: "cloud" in dataDir
    std::string contentDir;        // empty: the source tree's content folder
    std::string bot;               // the player's stand-in, a name of `BattleBot::Names()`; empty: nobody plays
    glm::ivec2 screenSize{0};      // pixels the scene's `Screen` has (layouts, cameras); zero: Screen's default
    std::string ads = "complete";  // how advertisements end: complete, skip or unavailable
    bool online = true;            // what the online check answers
    int battles = 0;               // a headless campaign stops after this many battles; 0: when it ends

    double RunSeconds() const {
        if (seconds >= 0) return seconds;
        return bot.empty() ? defaultSeconds : botSeconds;
    }
};

}  // namespace citadel
