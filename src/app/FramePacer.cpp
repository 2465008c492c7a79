#include "app/FramePacer.h"

#include <algorithm>

#include <SDL.h>

#include "app/Window.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"

namespace citadel {

float FramePacer::NextFrame(Window& window) {
    ApplySettings(window);
    const uint64_t now = Now();
    const double elapsed = Seconds(now - frameStart);
    frameStart = now;
    return std::min(static_cast<float>(elapsed), kLongestFrame);
}

// SDL_Delay sleeps whole milliseconds and may oversleep; the frame after then measures the longer time, so the
// game's clock stays right even where the rate is a little off.
void FramePacer::WaitForFrameEnd() {
    if (Application::targetFrameRate <= 0) return;
    const double left = 1.0 / Application::targetFrameRate - Seconds(Now() - frameStart);
    if (left > 0.001) SDL_Delay(static_cast<uint32_t>(left * 1000.0));
}

void FramePacer::ApplySettings(Window& window) {
    const int vSync = std::max(Application::vSyncCount, 0);
    if (appliedVSync != vSync) {
        window.SetVSync(vSync);
        appliedVSync = vSync;
    }
    if (appliedSleepTimeout == Screen::sleepTimeout) return;
    if (Screen::sleepTimeout == Screen::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    appliedSleepTimeout = Screen::sleepTimeout;
}

uint64_t FramePacer::Now() { return SDL_GetPerformanceCounter(); }

double FramePacer::Seconds(uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace citadel
