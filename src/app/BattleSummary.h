#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace citadel {

// The outcome of a headless run, printed as one JSON line for scripts, tests and bots.
struct BattleSummary {
    std::string scene;
    std::string state;  // "Play", "Pause" or "Over"
    bool playerWon = false;
    int life = 0;
    std::vector<int> resources;
    int wave = 0;  // the wave reached, 1-based; 0 when none started
    int creepsKilled = 0;
    int creepsArrived = 0;
    int towersBuilt = 0;
    int resourcesSpent = 0;  // all resources together
    double energy = 0.0;     // at the end
    int abilitiesUsed = 0;
    int perksPurchased = 0;
    uint64_t frames = 0;
    double gameSeconds = 0.0;

    std::string ToJson() const;
};

}  // namespace citadel
