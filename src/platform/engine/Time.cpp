/*
 * Guards the clock's settings against unusable values and restores its starting state; a refused
 * value leaves the old one in place.
 */
#include "platform/engine/Time.h"

#include <spdlog/spdlog.h>

namespace citadel {

void Time::SetFixedDeltaTime(float step) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(step > 0.0f)) {
        spdlog::warn("Ignored a fixed time step of {} seconds: it must be above 0", step);
        return;
    }
    fixedDeltaTime = step;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        spdlog::warn("Ignored a time scale of {}: it must be 0 or more", scale);
        return;
    }
    timeScale = scale;
}

void Time::SetMaxDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) return;
    maxDeltaTime = seconds;
}

// These values repeat the initialisers in the header and must change together with them.
void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.0;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    maxDeltaTime = 1.0f / 3.0f;
    time = realTime = fixedTime = 0.0;
    frameCount = fixedStepCount = 0;
    inFixedStep = false;
}

}  // namespace citadel
