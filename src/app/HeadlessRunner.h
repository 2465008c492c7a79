#pragma once

#include <functional>
#include <string>

#include "app/BattleSummary.h"
#include "app/HeadlessOptions.h"

namespace citadel {

class Engine;

// Plays one scene without a window at a fixed 60 frames per second, deterministically from the seed.
class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options) : options(std::move(options)) {}

    // Called once after the last frame, while the scene is still loaded (a screenshot is taken there); returns
    // the one-line reason it failed, or an empty string.
    using AfterPlay = std::function<std::string(Engine& engine)>;

    // Fills `summary` and returns an empty string, or returns the one-line reason the run could not happen.
    std::string Run(BattleSummary& summary, const AfterPlay& afterPlay = {});

private:
    HeadlessOptions options;
};

}  // namespace citadel
