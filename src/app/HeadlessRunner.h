#pragma once

#include <string>

#include "app/BattleSummary.h"
#include "app/HeadlessOptions.h"

namespace citadel {

// Plays one scene without a window at a fixed 60 frames per second, deterministically from the seed.
class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options) : options(std::move(options)) {}

    // Fills `summary` and returns an empty string, or returns the one-line reason the run could not happen.
    std::string Run(BattleSummary& summary);

private:
    HeadlessOptions options;
};

}  // namespace citadel
