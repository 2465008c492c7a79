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
    uint64_t frames = 0;
    double gameSeconds = 0.0;

    std::string ToJson() const;
};

}  // namespace citadel
