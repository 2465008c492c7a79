#pragma once

#include <cstdint>
#include <string>

namespace citadel {

// What a headless run plays and where it keeps its data.
struct HeadlessOptions {
    std::string scene;
    double seconds = 30.0;  // game time to run, at 60 frames per second
    uint64_t seed = 1;
    std::string dataDir;     // empty: the platform default
    std::string contentDir;  // empty: the source tree's content folder
    std::string bot;         // the player's stand-in, a name of `BattleBot::Names()`; empty: nobody plays
};

}  // namespace citadel
