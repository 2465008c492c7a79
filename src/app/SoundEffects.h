#pragma once

#include <string>
#include <vector>

#include "app/Synth.h"

namespace citadel {

// How each sound effect of the game is made. Each event has its own contour so that a player can tell them apart
// without looking: rising for good news, falling for bad news, noise for blasts and mechanics, short and quiet for
// what happens many times a second (shots, hits), long and full for what happens once (a boss, the end).
class SoundEffects {
public:
    struct Recipe {
        std::string name;
        float peak;  // the loudest sample after rendering: how loud this effect sits among the others
        std::vector<Synth::Note> notes;
    };

    static const std::vector<Recipe>& Recipes();
};

}  // namespace citadel
